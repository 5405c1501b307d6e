#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// AES-256-GCM for a credential at rest. A sealed text is "v1:" followed by
// base64(nonce | ciphertext | tag); `context` is bound as associated data, so a
// sealed value moved to another record does not open.
namespace CookieCipher {
inline constexpr int keySize = 32;
inline const QString prefix = QStringLiteral("v1:");

QByteArray newKey(); // 32 random bytes; empty when the random source fails
bool isSealed(const QString &stored);
std::optional<QString> seal(const QByteArray &key, const QString &plain, const QByteArray &context);
// nullopt when the text is not sealed under this key and context (or is damaged)
std::optional<QString> open(const QByteArray &key, const QString &sealed, const QByteArray &context);
} // namespace CookieCipher
