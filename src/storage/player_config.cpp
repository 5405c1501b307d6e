/*
 * Stores the player settings as one row of a single table in the file PlayerConfig, at schema
 * version 1005. getConfig reads the row with the lowest id and copies its four columns into the
 * record; when the table is empty it falls back to the struct's defaults. updateConfig replaces
 * whatever rows exist with one row built from the caller's record.
 */
#include "storage/player_config.h"

namespace PlayerConfigDataExt {
PlayerConfigData copyWith(const PlayerConfigData &config)
{
    // Returns an unchanged copy; updateConfig writes from this copy rather than from the caller's
    // reference.
    return config;
}

const RealmTable &table()
{
    // These column defaults match the struct's member defaults, so a row that an upgrade gives a
    // new column reads the same value as a fresh record.
    static const RealmTable t{QStringLiteral("PlayerConfigData"),
                              {
                                  RealmColumn::integer(QStringLiteral("fastForwardTime"), 10),
                                  RealmColumn::boolean(QStringLiteral("isOpenCompatible"), false),
                                  RealmColumn::boolean(QStringLiteral("isOpenHW"), true),
                                  RealmColumn::real(QStringLiteral("longSpeed"), 3.0),
                              }};
    return t;
}
} // namespace PlayerConfigDataExt

RealmConfig RealmPlayerConfig::storeConfig()
{
    // Its migration changes nothing.
    return RealmConfig{QStringLiteral("PlayerConfig"), {PlayerConfigDataExt::table()}, 1005,
                       [](SQLite::Database &, int) {}};
}

RealmPlayerConfig::RealmPlayerConfig()
    : RealmStore(storeConfig())
{
}

StoreResult<PlayerConfigData> RealmPlayerConfig::getConfig()
{
    return attempt(QStringLiteral("get播放Setting"), QStringLiteral("获取播放设置失败"), PlayerConfigData(),
                   [](SQLite::Database &db) {
                       PlayerConfigData c;
                       const auto rows = Realm::select(db, PlayerConfigDataExt::table());
                       if (rows.empty())
                           return c;
                       // Only the front row is read; any further rows are ignored, and
                       // updateConfig never leaves more than one behind.
                       const QVariantMap &v = rows.front().values;
                       c.fastForwardTime = v.value(QStringLiteral("fastForwardTime")).toLongLong();
                       c.isOpenCompatible = v.value(QStringLiteral("isOpenCompatible")).toBool();
                       c.isOpenHW = v.value(QStringLiteral("isOpenHW")).toBool();
                       c.longSpeed = v.value(QStringLiteral("longSpeed")).toDouble();
                       return c;
                   });
}

StoreStatus RealmPlayerConfig::updateConfig(const PlayerConfigData &config)
{
    return attemptStatus(QStringLiteral("update播放Setting"), QStringLiteral("更新播放设置失败"),
                         [&config](SQLite::Database &db) {
                             const PlayerConfigData c = PlayerConfigDataExt::copyWith(config);
                             SQLite::Transaction tx(db);
                             // Deleting and then inserting in one transaction leaves exactly one
                             // row. If the insert throws, the uncommitted transaction rolls back
                             // on destruction and the old row survives.
                             Realm::remove(db, PlayerConfigDataExt::table());
                             Realm::insert(db, PlayerConfigDataExt::table(),
                                           {{QStringLiteral("fastForwardTime"), c.fastForwardTime},
                                            {QStringLiteral("isOpenCompatible"), c.isOpenCompatible},
                                            {QStringLiteral("isOpenHW"), c.isOpenHW},
                                            {QStringLiteral("longSpeed"), c.longSpeed}});
                             tx.commit();
                         });
}
