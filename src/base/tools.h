#pragma once
#include "base/json.h"

#include <QColor>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

// Tolerant readers for loosely typed answers: defaults instead of failures.
Json safeJsonDecode(const Json &value, const Json &defaultValue = Json::object());
Json safeJsonDecodeText(const std::string &text, const Json &defaultValue = Json::object());
std::string safeJsonEncode(const Json &map);
Json convertMapKeyStringValueDynamic(const Json &map);
// keys and values as text; nothing becomes "null"
Json convertMap(const Json &map);
long long toIntX(const Json &value);
bool toBoolX(const Json &value);
QString toStringX(const Json &value);

// Runs once after `seconds`; bound to `context`, so it is dropped when that goes.
void afterRun(QObject *context, double seconds, std::function<void()> action);

// At most one pending action; only the last of a burst (< 300 ms apart) runs.
class TimerCallback
{
public:
    explicit TimerCallback(QObject *owner, int intervalMs = 300);
    void startTimer(std::function<void()> action);
    void cancel();
    bool isPending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};

// Creates the parent folders and an empty file when absent; throws std::runtime_error
// when the file system refuses.
void createFileSync(const QString &path);
bool moveFile(const QString &fromDir, const QString &toDir, const QString &name);

QString uuid();

namespace AESUtil {
// AES-ECB with PKCS7 padding, key = UTF-8 bytes of keyText; Base64 of the cipher bytes.
QString generateAES(const QString &text, const QString &keyText);
// The inverse, for tests and tooling; nullopt when the input does not decrypt.
std::optional<QString> decryptAES(const QString &base64, const QString &keyText);
} // namespace AESUtil

namespace FColor {
inline const QColor white = QColor(255, 255, 255);
QColor setAlpha(const QColor &color, double alpha);
QColor random();
} // namespace FColor

namespace ExStr {
// 65 s -> "01:05", 1 h 5 s -> "1:00:05", 25 h -> "25:00:00"; fractions truncated.
QString toStringShort(qint64 microseconds);
} // namespace ExStr

namespace RandomSelection {
template <typename T>
std::optional<T> randomItem(const std::vector<T> &list)
{
    if (list.empty())
        return std::nullopt;
    return list[QRandomGenerator::global()->bounded(int(list.size()))];
}
} // namespace RandomSelection
