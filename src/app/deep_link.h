#pragma once
#include <QString>
#include <optional>

namespace DeepLink {
// The list address of an "addVideoSource" link, or nothing for any other link.
// Only http and https addresses are accepted.
std::optional<QString> sourceListUrl(const QString &link);
} // namespace DeepLink
