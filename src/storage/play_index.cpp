/*
 * Remembers, for each video name, the last episode name and source index played, with a stamp
 * taken from PlayMemory. getIndex looks up one row by name; addIndex updates that row or inserts a
 * new one inside one transaction, then has PlayMemory prune the table in a second, separate
 * attempt. Reads and writes report failures under their own tag and message.
 */
#include "storage/play_index.h"

#include "storage/play_memory.h"

namespace {
const QString kGetTag = QStringLiteral("getVideoIndexProgress");
const QString kGetMessage = QStringLiteral("获取播放位置失败");
const QString kSetTag = QStringLiteral("setVideoIndexProgress");
const QString kSetMessage = QStringLiteral("设置播放位置失败");

// Returns the first row whose videoName equals key; rows are looked up by name only.
std::optional<RealmRow> findKey(SQLite::Database &db, const QString &key)
{
    return Realm::selectFirst(db, RealmVideoPlayIndex::table(), QStringLiteral("\"videoName\" = ?"), {key});
}
} // namespace

const RealmTable &RealmVideoPlayIndex::table()
{
    static const RealmTable t{QStringLiteral("VideoPlayIndex"),
                              {
                                  RealmColumn::text(QStringLiteral("videoName")),
                                  RealmColumn::text(QStringLiteral("epsiodeName")),
                                  RealmColumn::integer(QStringLiteral("sourceIndex")),
                                  RealmColumn::integer(QStringLiteral("lastModifiedAt")),
                              }};
    return t;
}

RealmConfig RealmVideoPlayIndex::storeConfig()
{
    return RealmConfig{QStringLiteral("VideoPlayIndex"), {table()}, 0, {}};
}

RealmVideoPlayIndex::RealmVideoPlayIndex()
    : RealmStore(storeConfig())
{
}

StoreResult<std::optional<VideoPlayIndex>> RealmVideoPlayIndex::getIndex(const QString &videoName)
{
    return attempt(kGetTag, kGetMessage, std::optional<VideoPlayIndex>(),
                   [&videoName](SQLite::Database &db) -> std::optional<VideoPlayIndex> {
                       const auto row = findKey(db, videoName);
                       if (!row)
                           return std::nullopt;
                       return VideoPlayIndex{row->value(QStringLiteral("videoName")).toString(),
                                             row->value(QStringLiteral("epsiodeName")).toString(),
                                             row->value(QStringLiteral("sourceIndex")).toLongLong(),
                                             row->value(QStringLiteral("lastModifiedAt")).toLongLong()};
                   });
}

StoreStatus RealmVideoPlayIndex::addIndex(const QString &videoName, const QString &episodeName, qint64 sourceIndex)
{
    // The lookup, the stamp and the update or insert share one transaction, so the stamp and the
    // written row commit together.
    const StoreStatus written = attemptStatus(kSetTag, kSetMessage, [&](SQLite::Database &db) {
        SQLite::Transaction tx(db);
        std::optional<RealmRow> row;
        try {
            row = findKey(db, videoName);
        } catch (const std::exception &e) {
            fail(kGetTag, kGetMessage, QString::fromUtf8(e.what()), Report::LogAndToast);
        }
        // The same values serve both branches; videoName is added only for a new row, because an
        // existing row already holds it.
        const QVariantMap values{{QStringLiteral("epsiodeName"), episodeName},
                                 {QStringLiteral("sourceIndex"), sourceIndex},
                                 {QStringLiteral("lastModifiedAt"), PlayMemory::stamp(db, table())}};
        if (row) {
            Realm::update(db, table(), row->id, values);
        } else {
            QVariantMap fresh = values;
            fresh.insert(QStringLiteral("videoName"), videoName);
            Realm::insert(db, table(), fresh);
        }
        tx.commit();
    });
    // Pruning runs only after the write has committed; a prune failure is reported on its own and
    // does not undo the stored position.
    if (!written.ok())
        return written;
    return attemptStatus(kSetTag, kSetMessage, [](SQLite::Database &db) { PlayMemory::prune(db, table(), limit); });
}
