/*
 * Stores one skip-section text per video name in the "VideoTimeSection" store, with a stamp from
 * PlayMemory on each write. getSection reads the raw row through _getSection and parses it with
 * SkipSections. addSection converts the sections to text, updates or inserts the row for that
 * name, and then lets PlayMemory prune the table against limit in a separate attempt.
 */
#include "storage/skip_time_section.h"

#include "storage/play_memory.h"
#include "storage/skip_sections.h"

namespace {
const QString kGetTag = QStringLiteral("getVideoTimeSection");
const QString kGetMessage = QStringLiteral("获取跳过片段失败");
const QString kSetTag = QStringLiteral("setVideoTimeSection");
const QString kSetMessage = QStringLiteral("记录跳过片段失败");

std::optional<RealmRow> findKey(SQLite::Database &db, const QString &key)
{
    // Takes the first row whose videoName equals the key; addSection updates that row, so one row
    // per name is kept as long as lookups succeed.
    return Realm::selectFirst(db, RealmVideoTimeSection::table(), QStringLiteral("\"videoName\" = ?"), {key});
}
} // namespace

const RealmTable &RealmVideoTimeSection::table()
{
    static const RealmTable t{QStringLiteral("VideoTimeSection"),
                              {
                                  RealmColumn::text(QStringLiteral("videoName")),
                                  RealmColumn::text(QStringLiteral("section")),
                                  RealmColumn::integer(QStringLiteral("lastModifiedAt")),
                              }};
    return t;
}

RealmConfig RealmVideoTimeSection::storeConfig()
{
    return RealmConfig{QStringLiteral("VideoTimeSection"), {table()}, 0, {}};
}

RealmVideoTimeSection::RealmVideoTimeSection()
    : RealmStore(storeConfig())
{
}

StoreResult<std::optional<VideoTimeSection>> RealmVideoTimeSection::_getSection(const QString &videoName)
{
    return attempt(kGetTag, kGetMessage, std::optional<VideoTimeSection>(),
                   [&videoName](SQLite::Database &db) -> std::optional<VideoTimeSection> {
                       const auto row = findKey(db, videoName);
                       if (!row)
                           return std::nullopt;
                       return VideoTimeSection{row->value(QStringLiteral("videoName")).toString(),
                                               row->value(QStringLiteral("section")).toString(),
                                               row->value(QStringLiteral("lastModifiedAt")).toLongLong()};
                   });
}

StoreResult<QList<QList<int>>> RealmVideoTimeSection::getSection(const QString &videoName)
{
    const auto entry = _getSection(videoName);
    // A failed read passes its failure on with an empty list; a name without a row returns a
    // default-constructed result.
    if (!entry.ok())
        return {{}, entry.failure};
    if (!entry.value)
        return {};
    return {SkipSections::fromText(entry.value->section), std::nullopt};
}

StoreStatus RealmVideoTimeSection::addSection(const QString &videoName, const QList<QList<int>> &sections)
{
    const QString text = SkipSections::toText(sections);
    const StoreStatus written = attemptStatus(kSetTag, kSetMessage, [&](SQLite::Database &db) {
        SQLite::Transaction tx(db);
        std::optional<RealmRow> row;
        try {
            row = findKey(db, videoName);
        } catch (const std::exception &e) {
            // A failed lookup is reported under the read tag and message, and the write goes on
            // with row empty, so the sections are inserted as a new row.
            fail(kGetTag, kGetMessage, QString::fromUtf8(e.what()), Report::LogAndToast);
        }
        const QVariantMap values{{QStringLiteral("section"), text},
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
    if (!written.ok())
        return written;
    // Pruning runs only after the write has committed, in its own attempt, so a pruning failure is
    // reported separately and does not undo the stored sections.
    return attemptStatus(kSetTag, kSetMessage, [](SQLite::Database &db) { PlayMemory::prune(db, table(), limit); });
}
