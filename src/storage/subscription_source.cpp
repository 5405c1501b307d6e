/*
 * Keeps subscribed source urls in one table, each with the local time of its last update. getAll
 * reads the rows back in stored order. addOrUpdate looks the url up, then either refreshes the
 * time on the row it found or inserts a new row. deleteSource removes the row it finds for that
 * url. Each write runs in a transaction that is committed before the store call returns, and each
 * body goes through attempt or attemptStatus with a tag and a message.
 */
#include "storage/subscription_source.h"

#include <QDateTime>

namespace {
const QString kUrl = QStringLiteral("url");
const QString kTime = QStringLiteral("lastUpdateTime");
// Rows are matched by url alone, so when two rows share a url only the one selectFirst answers is
// touched.
const QString kWhere = QStringLiteral("\"url\" = ?");
} // namespace

namespace SubscribeSource {
SubscribeSourceRealm copyWith(const SubscribeSourceRealm &source)
{
    return source;
}

QString nowText()
{
    // Second precision in local time, so two updates in the same second store the same text.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace SubscribeSource

const RealmTable &RealmSubscribeSource::table()
{
    static const RealmTable t{QStringLiteral("SubscribeSourceRealm"), {RealmColumn::text(kUrl), RealmColumn::text(kTime)}};
    return t;
}

RealmConfig RealmSubscribeSource::storeConfig()
{
    return RealmConfig{QStringLiteral("SubscribeSource"), {table()}, 0, {}};
}

RealmSubscribeSource::RealmSubscribeSource()
    : RealmStore(storeConfig())
{
}

StoreResult<QList<SubscribeSourceRealm>> RealmSubscribeSource::getAll()
{
    return attempt(QStringLiteral("获取订阅源失败"), QStringLiteral("获取订阅源失败 "), QList<SubscribeSourceRealm>(),
                   [](SQLite::Database &db) {
                       QList<SubscribeSourceRealm> out;
                       for (const RealmRow &row : Realm::select(db, table()))
                           out << SubscribeSourceRealm{row.value(kUrl).toString(), row.value(kTime).toString()};
                       return out;
                   });
}

StoreStatus RealmSubscribeSource::addOrUpdate(SubscribeSourceRealm &source)
{
    return attemptStatus(QStringLiteral("更新订阅源失败"), QStringLiteral("更新订阅源失败 "), [&source](SQLite::Database &db) {
        const QString now = SubscribeSource::nowText();
        const auto row = Realm::selectFirst(db, table(), kWhere, {source.url});
        SQLite::Transaction tx(db);
        // A stored url keeps its row and its place, and only the time changes; in this case the
        // caller's `source` keeps its old lastUpdateTime.
        if (row) {
            Realm::update(db, table(), row->id, {{kTime, now}});
        } else {
            SubscribeSourceRealm copy = SubscribeSource::copyWith(source);
            copy.lastUpdateTime = now;
            Realm::insert(db, table(), {{kUrl, copy.url}, {kTime, copy.lastUpdateTime}});
        }
        tx.commit();
        // The time is written back only after the commit, so a failed insert leaves the caller's
        // object unchanged.
        if (!row)
            source.lastUpdateTime = now;
    });
}

StoreStatus RealmSubscribeSource::deleteSource(const SubscribeSourceRealm &source)
{
    return attemptStatus(QStringLiteral("删除订阅源失败"), QStringLiteral("删除订阅源失败 "), [&source](SQLite::Database &db) {
        const auto row = Realm::selectFirst(db, table(), kWhere, {source.url});
        // An unknown url raises no error and removes nothing.
        if (!row)
            return;
        SQLite::Transaction tx(db);
        Realm::removeId(db, table(), row->id);
        tx.commit();
    });
}
