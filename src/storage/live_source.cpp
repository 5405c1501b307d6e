/*
 * Defines how live-source records are stored: the column list of their table, conversion of a
 * LiveSourceRealm to and from a name-to-value map, and the two built-in sources. RealmLiveSource
 * reads every row back through fromValues and replaces the whole list through toValues. toValues,
 * fromValues and table() use the same eight names, so a field added to one of them must be added
 * to the other two.
 */
#include "storage/live_source.h"

#include "base/build_config.h"

namespace {
const QString kTable = QStringLiteral("LiveSourceRealm");

QString builtinListUrl(const char *file)
{
    // Both %1 slots take the same domain, so the mirror host and the list host differ only in
    // their first label, and the file name follows /live/.
    const QString domain = QString::fromLatin1(BuildConfig::builtinSourceDomain);
    // A mirror's address followed directly by the list's full address.
    return QStringLiteral("https://mirror.%1/https://files.%1/live/%2").arg(domain, QString::fromLatin1(file));
}
} // namespace

namespace LiveSource {
LiveSourceRealm copyWith(const LiveSourceRealm &source)
{
    return source; // plain values: nothing shared with a stored row
}

const QList<LiveSourceRealm> &defaultList()
{
    // Built once on first call; content is empty because these sources are fetched from their url.
    static const QList<LiveSourceRealm> list{
        LiveSourceRealm(QString(), QStringLiteral("默认直播"), builtinListUrl("channels.m3u")),
        LiveSourceRealm(QString(), QStringLiteral("备用直播"), builtinListUrl("channels-backup.m3u")),
    };
    return list;
}

const RealmTable &table()
{
    static const RealmTable t{kTable,
                              {
                                  RealmColumn::text(QStringLiteral("content")),
                                  RealmColumn::boolean(QStringLiteral("isLock")),
                                  RealmColumn::text(QStringLiteral("name")),
                                  RealmColumn::text(QStringLiteral("remark")),
                                  RealmColumn::text(QStringLiteral("url")),
                                  RealmColumn::text(QStringLiteral("userAgent")),
                                  RealmColumn::textList(QStringLiteral("blockClassList")),
                                  RealmColumn::textList(QStringLiteral("displayClassList")),
                              }};
    return t;
}

// Keys must match the column names in table(); the two lists are handed over as QStringList values
// for the textList columns.
QVariantMap toValues(const LiveSourceRealm &s)
{
    return {
        {QStringLiteral("content"), s.content},
        {QStringLiteral("isLock"), s.isLock},
        {QStringLiteral("name"), s.name},
        {QStringLiteral("remark"), s.remark},
        {QStringLiteral("url"), s.url},
        {QStringLiteral("userAgent"), s.userAgent},
        {QStringLiteral("blockClassList"), s.blockClassList},
        {QStringLiteral("displayClassList"), s.displayClassList},
    };
}

LiveSourceRealm fromValues(const QVariantMap &v)
{
    // A missing key gives a default QVariant, so absent fields come back as empty text, false or
    // an empty list instead of failing.
    LiveSourceRealm s;
    s.content = v.value(QStringLiteral("content")).toString();
    s.isLock = v.value(QStringLiteral("isLock")).toBool();
    s.name = v.value(QStringLiteral("name")).toString();
    s.remark = v.value(QStringLiteral("remark")).toString();
    s.url = v.value(QStringLiteral("url")).toString();
    s.userAgent = v.value(QStringLiteral("userAgent")).toString();
    s.blockClassList = v.value(QStringLiteral("blockClassList")).toStringList();
    s.displayClassList = v.value(QStringLiteral("displayClassList")).toStringList();
    return s;
}
} // namespace LiveSource

RealmConfig RealmLiveSource::storeConfig()
{
    return RealmConfig{QStringLiteral("LiveSource"), {LiveSource::table()}, 1005, {}};
}

RealmLiveSource::RealmLiveSource()
    : RealmStore(storeConfig())
{
}

StoreResult<QList<LiveSourceRealm>> RealmLiveSource::getAll()
{
    return attempt(QStringLiteral("getLiveSources"), QStringLiteral("获取直播源列表失败"), QList<LiveSourceRealm>(),
                   [](SQLite::Database &db) {
                       QList<LiveSourceRealm> out;
                       // Each record is rebuilt from its values map alone; the row's id is not
                       // kept.
                       for (const RealmRow &row : Realm::select(db, LiveSource::table()))
                           out << LiveSource::fromValues(row.values);
                       return out;
                   });
}

StoreStatus RealmLiveSource::addList(const QList<LiveSourceRealm> &list)
{
    return attemptStatus(QStringLiteral("RealmLiveSource"), QStringLiteral("添加直播源列表失败"),
                         [&list](SQLite::Database &db) {
                             // Deleting all rows and inserting the new ones share one transaction;
                             // if an insert throws, the uncommitted transaction rolls back and the
                             // old rows stay. An empty list leaves the table empty.
                             SQLite::Transaction tx(db);
                             Realm::remove(db, LiveSource::table());
                             for (const LiveSourceRealm &s : list)
                                 Realm::insert(db, LiveSource::table(), LiveSource::toValues(LiveSource::copyWith(s)));
                             tx.commit();
                         });
}
