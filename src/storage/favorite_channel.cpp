/*
 * Stores favourite live channel names as rows of a one-column table in the FavoriteLive store: it
 * reads them all, re-adds a name so that it lands last, and deletes a name. Each operation runs
 * its database work inside attempt or attemptStatus with ToastOnly reporting.
 */
#include "storage/favorite_channel.h"

namespace {
const QString kName = QStringLiteral("name");
// Quoted column name with one placeholder, bound to the channel name in each lookup.
const QString kWhere = QStringLiteral("\"name\" = ?");
} // namespace

const RealmTable &RealmFavoriteLiveModel::table()
{
    static const RealmTable t{QStringLiteral("FavoriteLiveModel"), {RealmColumn::text(kName)}};
    return t;
}

RealmConfig RealmFavoriteLiveModel::storeConfig()
{
    return RealmConfig{QStringLiteral("FavoriteLive"), {table()}, 0, {}};
}

RealmFavoriteLiveModel::RealmFavoriteLiveModel()
    : RealmStore(storeConfig())
{
}

StoreResult<QStringList> RealmFavoriteLiveModel::getFavoriteList()
{
    return attempt(
        QString(), QStringLiteral("获取收藏直播失败"), QStringList(),
        [](SQLite::Database &db) {
            QStringList names;
            for (const RealmRow &row : Realm::select(db, table()))
                names << row.value(kName).toString();
            return names;
        },
        Report::ToastOnly);
}

StoreStatus RealmFavoriteLiveModel::addFavorite(const QString &name)
{
    return attemptStatus(
        QString(), QStringLiteral("添加收藏直播失败"),
        [&name](SQLite::Database &db) {
            SQLite::Transaction tx(db);
            // Only the first row with this name is removed before the insert, so re-adding a
            // stored favourite leaves one copy, now the newest; removal and insert commit
            // together.
            if (const auto row = Realm::selectFirst(db, table(), kWhere, {name}))
                Realm::removeId(db, table(), row->id);
            Realm::insert(db, table(), {{kName, name}});
            tx.commit();
        },
        Report::ToastOnly);
}

StoreStatus RealmFavoriteLiveModel::deleteFavorite(const QString &name)
{
    return attemptStatus(
        QString(), QStringLiteral("删除收藏直播失败"),
        [&name](SQLite::Database &db) {
            // Only the first match is removed. When no row has the name, the call returns without
            // a transaction and counts as success.
            const auto row = Realm::selectFirst(db, table(), kWhere, {name});
            if (!row)
                return;
            SQLite::Transaction tx(db);
            Realm::removeId(db, table(), row->id);
            tx.commit();
        },
        Report::ToastOnly);
}
