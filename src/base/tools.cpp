/*
 * Tolerant converters for loosely typed JSON values, plus timer, file, random text, color, AES and
 * time-formatting helpers. The JSON readers return defaults or zeros instead of throwing, except
 * convertMap, which throws on a non-object. TimerCallback owns one QTimer and one pending action,
 * so each startTimer replaces the action and restarts the wait. Both AES functions go through run,
 * which picks the cipher from the key length.
 */
#include "base/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <openssl/evp.h>
#include <cmath>
#include <cstdio>
#include <stdexcept>

Json safeJsonDecode(const Json &value, const Json &defaultValue)
{
    if (value.is_null())
        return defaultValue;
    if (value.is_object())
        return value;
    // A string is parsed as JSON text, so an encoded object decodes to that object; arrays,
    // numbers and booleans fall through to the default.
    if (value.is_string())
        return safeJsonDecodeText(value.get_ref<const std::string &>(), defaultValue);
    return defaultValue;
}

Json safeJsonDecodeText(const std::string &text, const Json &defaultValue)
{
    Json decoded = Json::parse(text, nullptr, false);
    if (decoded.is_discarded())
        return defaultValue;
    // A string inside a string is decoded again with an empty-object default, so doubly encoded
    // text unwraps, while a plain quoted word such as "hi" ends as {} rather than defaultValue.
    if (decoded.is_string())
        return safeJsonDecodeText(decoded.get_ref<const std::string &>(), Json::object());
    return decoded;
}

std::string safeJsonEncode(const Json &map)
{
    try {
        return map.dump();
    } catch (const std::exception &) {
        return {};
    }
}

Json convertMapKeyStringValueDynamic(const Json &map)
{
    Json out = Json::object();
    if (!map.is_object())
        return out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

// Strings lose their quotes; everything else, including nested objects and arrays, becomes its
// compact JSON text.
static std::string textForm(const Json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    return v.dump(); // null -> "null", numbers and booleans as printed
}

Json convertMap(const Json &map)
{
    if (!map.is_object())
        throw std::invalid_argument("convertMap needs a map");
    Json out = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        out[it.key()] = textForm(it.value());
    return out;
}

long long toIntX(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number_unsigned())
        return static_cast<long long>(value.get<unsigned long long>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return 0;
        // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2; NaN and infinities give 0.
        return static_cast<long long>(std::trunc(d));
    }
    if (value.is_string()) {
        const QString s = QString::fromStdString(value.get<std::string>());
        // Only an optional sign followed by digits passes: "12.5", " 7" and "" give 0, and so do
        // digits beyond the long long range.
        static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
        if (!re.match(s).hasMatch())
            return 0;
        bool ok = false;
        const long long n = s.toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

bool toBoolX(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() > 0;
    if (value.is_string()) {
        const QString s = QString::fromStdString(value.get<std::string>()).toLower();
        // Matching ignores case, so "TRUE" and "On" are true; any other text, including "0", is
        // false.
        return s == u"1" || s == u"true" || s == u"yes" || s == u"on";
    }
    return false;
}

QString toStringX(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return {};
}

void afterRun(QObject *context, double seconds, std::function<void()> action)
{
    // Seconds become whole milliseconds by truncation, 1.5 giving 1500 and 0.0009 giving 0.
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, context, std::move(action));
}

TimerCallback::TimerCallback(QObject *owner, int intervalMs)
    : m_timer(owner)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    // The timer is the connection's context, so it ends with this object; the action is moved out
    // and cleared first, so it may call startTimer without being overwritten.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        auto action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    });
}

void TimerCallback::startTimer(std::function<void()> action)
{
    // Stopping first restarts the full interval on every call and drops any action not yet run.
    m_timer.stop();
    m_action = std::move(action);
    m_timer.start();
}

void TimerCallback::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}

void createFileSync(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error("cannot create folder " + info.absolutePath().toStdString());
    if (info.exists())
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot create file " + path.toStdString() + ": "
                                 + f.errorString().toStdString());
}

bool moveFile(const QString &fromDir, const QString &toDir, const QString &name)
{
    if (!QDir().mkpath(toDir))
        return false;
    const QString target = toDir + QLatin1Char('/') + name;
    // A directory already at the target counts as success, and nothing is moved.
    if (QFileInfo(target).isDir())
        return true;
    const QString source = fromDir + QLatin1Char('/') + name;
    // std::rename replaces an existing target atomically; QFile::rename would refuse
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

QString uuid()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    out.reserve(64);
    for (int i = 0; i < 64; ++i)
        out.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]));
    return out;
}

namespace AESUtil {
static const EVP_CIPHER *cipherFor(int keyLen)
{
    switch (keyLen) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
    }
}

static std::optional<QByteArray> run(const QByteArray &in, const QByteArray &key, bool encrypt)
{
    const EVP_CIPHER *cipher = cipherFor(int(key.size()));
    if (!cipher)
        return std::nullopt;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return std::nullopt;
    // The extra 32 bytes leave room for the padding block the final step can add when encrypting.
    QByteArray out(in.size() + 32, Qt::Uninitialized);
    int len1 = 0, len2 = 0;
    // ECB takes no IV, hence the null pointer; the chain stops at the first failing step, and the
    // context is freed below either way.
    bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                nullptr, encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len1,
                            reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) == 1
        && EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + len1, &len2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(len1 + len2);
    return out;
}

QString generateAES(const QString &text, const QString &keyText)
{
    const auto out = run(text.toUtf8(), keyText.toUtf8(), true);
    // A key whose UTF-8 length is not 16, 24 or 32 bytes, or any cipher failure, yields an empty
    // string.
    return out ? QString::fromLatin1(out->toBase64()) : QString();
}

std::optional<QString> decryptAES(const QString &base64, const QString &keyText)
{
    const auto out = run(QByteArray::fromBase64(base64.toLatin1()), keyText.toUtf8(), false);
    if (!out)
        return std::nullopt;
    return QString::fromUtf8(*out);
}
} // namespace AESUtil

namespace FColor {
QColor setAlpha(const QColor &color, double alpha)
{
    QColor c = color;
    c.setAlpha(int(alpha * 255));
    return c;
}

QColor random()
{
    auto *g = QRandomGenerator::global();
    return QColor(g->bounded(255), g->bounded(255), g->bounded(255), 200);
}
} // namespace FColor

namespace ExStr {
QString toStringShort(qint64 us)
{
    const bool negative = us < 0;
    // The magnitude is taken as -(us+1)+1 in unsigned arithmetic so the most negative qint64 does
    // not overflow.
    const quint64 a = negative ? quint64(-(us + 1)) + 1 : quint64(us);
    const quint64 hours = a / 3600000000ULL;
    const quint64 minutes = (a / 60000000ULL) % 60;
    const quint64 seconds = (a / 1000000ULL) % 60;
    const quint64 micros = a % 1000000ULL;
    QString full = QStringLiteral("%1%2:%3:%4.%5")
                       .arg(negative ? QStringLiteral("-") : QString())
                       .arg(hours)
                       .arg(minutes, 2, 10, QLatin1Char('0'))
                       .arg(seconds, 2, 10, QLatin1Char('0'))
                       .arg(micros, 6, 10, QLatin1Char('0'));
    // Under an hour the hour digit and its colon are cut: 65 s reads "0:01:05.000000", then
    // "01:05.000000".
    if (a < 3600000000ULL)
        full = full.mid(2);
    // Dropping the dot and six microsecond digits leaves "01:05".
    full.chop(7);
    if (full.startsWith(QLatin1Char(':')))
        full = full.mid(1);
    return full;
}
} // namespace ExStr
