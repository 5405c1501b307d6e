/*
 * Seals and opens short texts with AES-256-GCM through OpenSSL's EVP interface. seal draws a fresh
 * 12-byte nonce for each call, feeds the context as associated data, and joins nonce, ciphertext
 * and 16-byte tag before Base64 and the prefix. open splits that same layout back out and lets the
 * final step check the tag, so a changed byte, another key or another context all give nullopt.
 */
#include "storage/cookie_cipher.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the cipher context on every early return of seal and open.
CipherCtx newCtx()
{
    return CipherCtx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}
} // namespace

namespace CookieCipher {
QByteArray newKey()
{
    QByteArray key(keySize, '\0');
    // RAND_bytes answers 1 on success; any other answer gives the empty array, which callers take
    // as "no key".
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), keySize) != 1)
        return {};
    return key;
}

bool isSealed(const QString &stored)
{
    return stored.startsWith(prefix);
}

std::optional<QString> seal(const QByteArray &key, const QString &plain, const QByteArray &context)
{
    if (key.size() != keySize)
        return std::nullopt;
    // A new random nonce on each call means sealing the same text twice gives different outputs.
    QByteArray nonce(nonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), nonceSize) != 1)
        return std::nullopt;
    const QByteArray input = plain.toUtf8();
    CipherCtx ctx = newCtx();
    // The cipher is chosen first and the nonce length set before key and nonce are supplied, since
    // that length must be known when the nonce is given.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1)
        return std::nullopt;
    int len = 0;
    // An empty context adds no associated data; open skips it in the same case, so both sides
    // agree.
    if (!context.isEmpty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(context), int(context.size())) != 1)
        return std::nullopt;
    // GCM output is exactly as long as its input, so the 16 extra bytes are only slack that
    // truncate removes.
    QByteArray cipher(input.size() + 16, '\0');
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    int total = 0;
    if (EVP_EncryptUpdate(ctx.get(), out, &len, bytes(input), int(input.size())) != 1)
        return std::nullopt;
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), out + total, &len) != 1)
        return std::nullopt;
    total += len;
    cipher.truncate(total);
    QByteArray tag(tagSize, '\0');
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()) != 1)
        return std::nullopt;
    // Example: a 5-byte text gives 12 + 5 + 16 = 33 bytes, which is 44 Base64 characters with the
    // prefix in front.
    return prefix + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

std::optional<QString> open(const QByteArray &key, const QString &sealed, const QByteArray &context)
{
    if (key.size() != keySize || !isSealed(sealed))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes is the shortest valid form: nonce and tag around an empty ciphertext, which opens
    // to the empty text.
    if (!decoded || decoded.decoded.size() < nonceSize + tagSize)
        return std::nullopt;
    const QByteArray &all = decoded.decoded;
    const QByteArray nonce = all.left(nonceSize);
    const QByteArray tag = all.right(tagSize);
    const QByteArray cipher = all.mid(nonceSize, all.size() - nonceSize - tagSize);
    CipherCtx ctx = newCtx();
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1)
        return std::nullopt;
    int len = 0;
    if (!context.isEmpty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(context), int(context.size())) != 1)
        return std::nullopt;
    QByteArray plain(cipher.size() + 16, '\0');
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    if (EVP_DecryptUpdate(ctx.get(), out, &len, bytes(cipher), int(cipher.size())) != 1)
        return std::nullopt;
    int total = len;
    QByteArray tagCopy = tag;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tagCopy.data()) != 1)
        return std::nullopt;
    // The tag is checked here; on a mismatch this fails and none of the decrypted buffer is
    // returned.
    if (EVP_DecryptFinal_ex(ctx.get(), out + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}
} // namespace CookieCipher
