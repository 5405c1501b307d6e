/*
 * Keeps one playback position per video key in its own SQLite file, through a single object that
 * instance() creates lazily and shutdown() drops. getProgress and addProgress both pass the
 * connection through openLogged, which switches it to write-ahead logging once per object.
 * addProgress upserts the key's row with a fresh stamp in one transaction. It then prunes to the
 * newest limit rows as a separate operation, so a failed prune leaves the committed write in
 * place.
 */
#include "storage/play_progress.h"

#include "storage/play_memory.h"

namespace {
const QString kGetTag = QStringLiteral("getVideoProgress");
const QString kGetMessage = QStringLiteral("获取播放进度失败");
const QString kSetTag = QStringLiteral("setVideoProgress");
const QString kSetMessage = QStringLiteral("记录播放进度失败");

std::unique_ptr<RealmVideoPlayProgress> &runObject()
{
    // The pointer is a function-local static, so it exists before its first use; reset() in
    // shutdown() destroys the store and with it the open connection.
    static std::unique_ptr<RealmVideoPlayProgress> object;
    return object;
}

VideoPlayProgress fromRow(const RealmRow &row)
{
    return {row.value(QStringLiteral("videoName")).toString(), row.value(QStringLiteral("playSeconds")).toLongLong(),
            row.value(QStringLiteral("lastModifiedAt")).toLongLong()};
}

std::optional<RealmRow> findKey(SQLite::Database &db, const QString &key)
{
    // When several rows share the key, this answers the one with the lowest id, because select
    // orders by id.
    return Realm::selectFirst(db, RealmVideoPlayProgress::table(), QStringLiteral("\"videoName\" = ?"), {key});
}
} // namespace

RealmVideoPlayProgress &RealmVideoPlayProgress::instance()
{
    if (!runObject())
        runObject().reset(new RealmVideoPlayProgress);
    return *runObject();
}

void RealmVideoPlayProgress::shutdown()
{
    runObject().reset();
}

const RealmTable &RealmVideoPlayProgress::table()
{
    static const RealmTable t{QStringLiteral("VideoPlayProgress"),
                              {
                                  RealmColumn::text(QStringLiteral("videoName")),
                                  RealmColumn::integer(QStringLiteral("playSeconds")),
                                  RealmColumn::integer(QStringLiteral("lastModifiedAt")),
                              }};
    return t;
}

RealmConfig RealmVideoPlayProgress::storeConfig()
{
    return RealmConfig{QStringLiteral("VideoPlayProgress"), {table()}, 0, {}};
}

RealmVideoPlayProgress::RealmVideoPlayProgress()
    : RealmStore(storeConfig())
{
}

SQLite::Database &RealmVideoPlayProgress::openLogged(SQLite::Database &db)
{
    if (!m_walSet) {
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
        m_walSet = true;
    }
    return db;
}

StoreResult<std::optional<VideoPlayProgress>> RealmVideoPlayProgress::getProgress(const QString &key)
{
    return attempt(kGetTag, kGetMessage, std::optional<VideoPlayProgress>(),
                   [this, &key](SQLite::Database &db) -> std::optional<VideoPlayProgress> {
                       const auto row = findKey(openLogged(db), key);
                       if (!row)
                           return std::nullopt;
                       return fromRow(*row);
                   });
}

StoreStatus RealmVideoPlayProgress::addProgress(const QString &key, qint64 seconds)
{
    const StoreStatus written = attemptStatus(kSetTag, kSetMessage, [&](SQLite::Database &db) {
        openLogged(db);
        SQLite::Transaction tx(db);
        std::optional<RealmRow> row;
        try {
            // A failed lookup is reported under the read tag and message, and the write then goes
            // on as if the key had no row.
            row = findKey(db, key);
        } catch (const std::exception &e) {
            fail(kGetTag, kGetMessage, QString::fromUtf8(e.what()), Report::LogAndToast);
        }
        // The stamp is taken inside the transaction, so it sees the newest stored value before
        // this row is written.
        const qint64 now = PlayMemory::stamp(db, table());
        if (row) {
            Realm::update(db, table(), row->id,
                          {{QStringLiteral("playSeconds"), seconds}, {QStringLiteral("lastModifiedAt"), now}});
        } else {
            Realm::insert(db, table(),
                          {{QStringLiteral("videoName"), key},
                           {QStringLiteral("playSeconds"), seconds},
                           {QStringLiteral("lastModifiedAt"), now}});
        }
        tx.commit();
    });
    if (!written.ok())
        return written;
    // Pruning runs only after the write succeeded, in its own transaction; a prune failure is
    // answered under the set tag, but the written row stays.
    return attemptStatus(kSetTag, kSetMessage, [](SQLite::Database &db) { PlayMemory::prune(db, table(), limit); });
}
