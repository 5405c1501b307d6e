/*
 * Makes and checks the lock password digest with OpenSSL. digest draws a fresh 16-byte salt on
 * each call and runs PBKDF2 with the header's iteration count. matches splits the stored text on
 * '$', reads the rounds and the salt back from it and derives again, so a record made with another
 * count still verifies.
 */
#include "sources/lock_password.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
const QString scheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QByteArray &password, const QByteArray &salt, int rounds)
{
    // Any OpenSSL failure yields an empty result, which both callers treat as failure.
    QByteArray out(hashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), rounds,
                          EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}
} // namespace

namespace LockPassword {

QString digest(const QString &digits)
{
    if (digits.isEmpty())
        return {};
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return {};
    const QByteArray hash = derive(digits.toUtf8(), salt, iterations);
    if (hash.isEmpty())
        return {};
    // Example shape: 16 salt bytes become 24 base64 characters and 32 hash bytes become 44. Both
    // are appended to "pbkdf2-sha256$100000$" with a '$' between them.
    return scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
        + QString::fromLatin1(hash.toBase64());
}

bool matches(const QString &digits, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    // a bound keeps a damaged record from stalling the pad
    if (!ok || rounds < 1 || rounds > 10'000'000)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expected = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty salt or a hash of the wrong length is rejected before the costly derivation runs.
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() != hashBytes)
        return false;
    const QByteArray actual = derive(digits.toUtf8(), *salt, rounds);
    if (actual.size() != hashBytes)
        return false;
    return CRYPTO_memcmp(actual.constData(), expected.decoded.constData(), hashBytes) == 0;
}

} // namespace LockPassword
