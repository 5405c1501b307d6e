#pragma once
#include <QString>

// The lock password is kept only as a salted PBKDF2-HMAC-SHA256 digest in a
// self-describing text: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// It guards the interface; it encrypts nothing.
namespace LockPassword {
inline constexpr int iterations = 100000;

// The digest text of `digits`; the empty text for empty digits (no lock).
QString digest(const QString &digits);
// Whether `digits` give `stored`; compared in constant time. A malformed
// stored text never matches.
bool matches(const QString &digits, const QString &stored);
} // namespace LockPassword
