/*
 * Records error entries in the "ErrorLog" store while a process-wide switch is on, and reads,
 * clears and exports them. addLog stamps each entry with the current time through errorLogEntry
 * and writes it through a store opened for that one insert. A per-thread flag keeps a failure
 * inside that write from logging again.
 */
#include "storage/error_log.h"

#include "base/tools.h"

#include <QDateTime>
#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> g_recording{false};
// Kept per thread, so an addLog running on one thread does not block those on other threads.
thread_local bool tlInAddLog = false;
} // namespace

void ErrorLogSwitch::set(bool on)
{
    g_recording.store(on);
}

bool ErrorLogSwitch::isOn()
{
    return g_recording.load();
}

QString errorLogEntry(const QString &tag, const QString &text, qint64 microsSinceEpoch)
{
    // Example: a value ending in 123456 gives ".123" from the milliseconds, and the remainder 456
    // is appended to give ".123456"; one ending in 123000 keeps ".123".
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(microsSinceEpoch / 1000);
    QString stamp = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const qint64 micros = microsSinceEpoch % 1000;
    if (micros != 0)
        stamp += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return tag + QStringLiteral(" == ") + stamp + QLatin1Char('\n') + text;
}

void addLog(const QString &tag, const QString &text)
{
    // A failure below shows a toast only; anything it prints must not come back here.
    if (tlInAddLog || !ErrorLogSwitch::isOn())
        return;
    // Set before any store work, so a nested call on this thread returns at once.
    tlInAddLog = true;
    try {
        const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        RealmErrorLog store;
        store.addLog(errorLogEntry(tag, text, now));
        store.close();
    } catch (...) {
    }
    // Cleared after the catch, so a thrown exception does not leave logging switched off for this
    // thread.
    tlInAddLog = false;
}

const RealmTable &RealmErrorLog::table()
{
    static const RealmTable t{QStringLiteral("ErrorLog"), {RealmColumn::text(QStringLiteral("log"))}};
    return t;
}

RealmErrorLog::RealmErrorLog()
    : RealmStore(RealmConfig{QStringLiteral("ErrorLog"), {table()}, 0, {}})
{
}

StoreStatus RealmErrorLog::addLog(const QString &entry)
{
    return attemptStatus(
        QStringLiteral("addLog"), QStringLiteral("添加错误日志失败"),
        [&](SQLite::Database &db) {
            SQLite::Transaction t(db);
            Realm::insert(db, table(), {{QStringLiteral("log"), entry}});
            t.commit();
        },
        Report::ToastOnly);
}

StoreResult<QStringList> RealmErrorLog::getLogs()
{
    return attempt(
        QStringLiteral("getLogs"), QStringLiteral("获取错误日志失败"), QStringList(),
        [&](SQLite::Database &db) {
            QStringList out;
            for (const auto &row : Realm::select(db, table()))
                out << row.value(QStringLiteral("log")).toString();
            return out;
        },
        Report::ToastOnly);
}

StoreStatus RealmErrorLog::deleteLogs()
{
    return attemptStatus(
        QStringLiteral("deleteLogs"), QStringLiteral("删除错误日志失败"),
        [&](SQLite::Database &db) {
            SQLite::Transaction t(db);
            Realm::remove(db, table());
            t.commit();
        },
        Report::ToastOnly);
}

QByteArray ErrorLogExport::encode(const QStringList &logs, const std::pair<QString, QString> &keyPair)
{
    const QString cipher = AESUtil::generateAES(logs.join(QLatin1Char('\n')), keyPair.first);
    // The pair's second text follows the Base64 ciphertext as it stands, without encryption.
    return (cipher + keyPair.second).toUtf8();
}
