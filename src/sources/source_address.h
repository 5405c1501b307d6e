#pragma once
#include <QString>

// The one rule by which two source addresses are "the same": letter case of
// scheme and host ignored, one trailing "/" ignored; the path keeps its case.
namespace SourceAddress {
QString key(const QString &api);
inline bool same(const QString &a, const QString &b) { return key(a) == key(b); }
// Only these are fetched on the user's behalf.
bool isWebAddress(const QString &url);
// For the error log: the address without its query values or fragment.
QString forLog(const QString &url);
} // namespace SourceAddress
