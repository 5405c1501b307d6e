/*
 * Holds the storage shared by favourites and history: a table of video card fields whose host
 * column links to a row in the video source table, each entry owning its own source copy. readJson
 * turns catalogue JSON into VideoDetailSampleRealm and toJson turns it back. find identifies an
 * entry by vodId plus the api of the linked source. insert writes the source copy before the
 * entry, and erase removes both. replace and eraseVideo combine these steps in transactions, and
 * update changes only vodId and the source's webSite.
 */
#include "storage/video_detail_sample.h"

namespace {
const QString kTable = QStringLiteral("VideoDetailSampleRealm");
const QString kHost = QStringLiteral("host");

QString textOf(const Json &map, const char *key)
{
    return JsonStrict::text(map, key);
}
} // namespace

namespace VideoDetailSampleExt {
Json toJson(const VideoDetailSampleRealm &e)
{
    Json j = Json::object();
    j["vod_id"] = e.vodId.toStdString();
    j["vod_name"] = e.vodName.toStdString();
    j["vod_remarks"] = e.vodRemarks.toStdString();
    j["vod_pic"] = e.vodPic.toStdString();
    j["vod_tag"] = e.vodTag.toStdString();
    // An empty host is written as JSON null, and readJson reads null back as the first built-in
    // source, not as no host.
    j["host"] = e.host ? VideoHostSource::toJson(VideoHostSource::copyWith(*e.host)) : Json(nullptr);
    return j;
}

VideoDetailSampleRealm readJson(const Json &value)
{
    const Json &map = JsonStrict::requireMap(value, "a video");
    VideoDetailSampleRealm e;
    e.vodId = textOf(map, "vod_id");
    e.vodName = textOf(map, "vod_name");
    e.vodRemarks = textOf(map, "vod_remarks");
    e.vodPic = textOf(map, "vod_pic");
    e.vodTag = textOf(map, "vod_tag");
    // VideoHostSource::readJson always returns a source, so after this line host is always set; a
    // missing key is passed on as null and gives the first built-in source.
    e.host = VideoHostSource::readJson(map.contains("host") ? map.at("host") : Json(nullptr));
    return e;
}

JsonRead<VideoDetailSampleRealm> fromJson(const Json &map)
{
    return readJsonSafely([&] { return readJson(map); });
}
} // namespace VideoDetailSampleExt

namespace VideoSampleFile {
const RealmTable &table()
{
    static const RealmTable t{kTable,
                              {
                                  RealmColumn::link(kHost, VideoHostSource::table().name),
                                  RealmColumn::text(QStringLiteral("vodId")),
                                  RealmColumn::text(QStringLiteral("vodName")),
                                  RealmColumn::text(QStringLiteral("vodPic")),
                                  RealmColumn::text(QStringLiteral("vodRemarks")),
                                  RealmColumn::text(QStringLiteral("vodTag")),
                              }};
    return t;
}

std::pair<QString, QString> identityOf(const Json &video)
{
    const VideoDetailSampleRealm e = VideoDetailSampleExt::readJson(video);
    // Because readJson always sets host, the empty api branch is reached only through code that
    // builds an entry without readJson.
    return {e.vodId, e.host ? e.host->api : QString()};
}

std::optional<RealmRow> find(SQLite::Database &db, const QString &vodId, const QString &api)
{
    // The api is stored in the linked source row, so the match goes through a subquery on that
    // table; when several entries match, selectFirst answers only one of them.
    const QString where = QStringLiteral("\"vodId\" = ? AND \"host\" IN (SELECT id FROM \"%1\" WHERE \"api\" = ?)")
                              .arg(VideoHostSource::table().name);
    return Realm::selectFirst(db, table(), where, {vodId, api});
}

VideoDetailSampleRealm read(SQLite::Database &db, const RealmRow &row)
{
    VideoDetailSampleRealm e;
    e.vodId = row.value(QStringLiteral("vodId")).toString();
    e.vodName = row.value(QStringLiteral("vodName")).toString();
    e.vodPic = row.value(QStringLiteral("vodPic")).toString();
    e.vodRemarks = row.value(QStringLiteral("vodRemarks")).toString();
    e.vodTag = row.value(QStringLiteral("vodTag")).toString();
    const QVariant link = row.value(kHost);
    // A null link, or a link whose source row no longer exists, leaves host empty.
    if (!link.isNull()) {
        const auto source = Realm::selectFirst(db, VideoHostSource::table(), QStringLiteral("id = ?"), {link});
        if (source)
            e.host = VideoHostSource::fromValues(source->values);
    }
    return e;
}

QList<Json> readNewestFirst(SQLite::Database &db)
{
    QList<Json> out;
    // Prepending reverses the order that select returns, so the last row it gives comes first.
    for (const RealmRow &row : Realm::select(db, table()))
        out.prepend(VideoDetailSampleExt::toJson(read(db, row)));
    return out;
}

qint64 insert(SQLite::Database &db, const VideoDetailSampleRealm &e)
{
    QVariant link;
    // The source copy is inserted first because the entry stores its id as the link; without a
    // host the link stays a null QVariant.
    if (e.host)
        link = Realm::insert(db, VideoHostSource::table(), VideoHostSource::toValues(VideoHostSource::copyWith(*e.host)));
    return Realm::insert(db, table(),
                         {{kHost, link},
                          {QStringLiteral("vodId"), e.vodId},
                          {QStringLiteral("vodName"), e.vodName},
                          {QStringLiteral("vodPic"), e.vodPic},
                          {QStringLiteral("vodRemarks"), e.vodRemarks},
                          {QStringLiteral("vodTag"), e.vodTag}});
}

void erase(SQLite::Database &db, const RealmRow &row)
{
    // The link is read before the entry row is removed, and the source copy goes afterwards.
    const QVariant link = row.value(kHost);
    Realm::removeId(db, table(), row.id);
    if (!link.isNull())
        Realm::removeId(db, VideoHostSource::table(), link.toLongLong());
}

void replace(SQLite::Database &db, const Json &video, const std::function<void(const QString &)> &eraseFailed)
{
    const VideoDetailSampleRealm entry = VideoDetailSampleExt::readJson(video);
    const QString api = entry.host ? entry.host->api : QString();
    SQLite::Transaction tx(db);
    // Only the lookup and erase of the old entry are caught: a failure there is reported and the
    // insert still runs in the same transaction, while a failed insert or commit throws past this
    // function and the uncommitted transaction rolls back.
    try {
        if (const auto old = find(db, entry.vodId, api))
            erase(db, *old);
    } catch (const std::exception &e) {
        eraseFailed(QString::fromUtf8(e.what()));
    }
    insert(db, entry);
    tx.commit();
}

void eraseVideo(SQLite::Database &db, const Json &video)
{
    // identityOf parses the whole video, so malformed JSON throws here before any lookup.
    const auto [vodId, api] = identityOf(video);
    const auto row = find(db, vodId, api);
    if (!row)
        return;
    SQLite::Transaction tx(db);
    erase(db, *row);
    tx.commit();
}

void update(SQLite::Database &db, const RealmRow &row, const VideoDetailSampleRealm &e)
{
    // Only vodId and the linked source's webSite are written; every other field of `e` is ignored.
    Realm::update(db, table(), row.id, {{QStringLiteral("vodId"), e.vodId}});
    const QVariant link = row.value(kHost);
    // Without a link in the row or a host in `e`, the source copy is left as it was.
    if (!link.isNull() && e.host)
        Realm::update(db, VideoHostSource::table(), link.toLongLong(), {{QStringLiteral("webSite"), e.host->webSite}});
}
} // namespace VideoSampleFile
