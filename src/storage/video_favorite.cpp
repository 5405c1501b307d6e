/*
 * Stores favourite videos in the VideoFavorite file, with the table layout and entry operations
 * taken from VideoSampleFile. Each call runs its body through attempt or attemptStatus with its
 * failure message; the reads pass an empty list or false as the default. add replaces an earlier
 * entry of the same video, and updateWebSite rewrites the vodId and source webSite of one stored
 * entry.
 */
#include "storage/video_favorite.h"

#include "storage/video_detail_sample.h"

namespace {
const QString kGetAll = QStringLiteral("获取收藏列表失败");
const QString kIsFavorite = QStringLiteral("判断收藏失败");
const QString kAdd = QStringLiteral("添加收藏失败");
const QString kDelete = QStringLiteral("删除收藏失败");
const QString kUpdate = QStringLiteral("更新收藏失败");
} // namespace

RealmConfig RealmVideoFavorite::storeConfig()
{
    // The entry table and the source table for the copies live together in this one file.
    return RealmConfig{QStringLiteral("VideoFavorite"), {VideoSampleFile::table(), VideoHostSource::table()}, 1005, {}};
}

RealmVideoFavorite::RealmVideoFavorite()
    : RealmStore(storeConfig())
{
}

StoreResult<QList<Json>> RealmVideoFavorite::getAll()
{
    return attempt(kGetAll, kGetAll, QList<Json>(), [](SQLite::Database &db) { return VideoSampleFile::readNewestFirst(db); });
}

StoreResult<bool> RealmVideoFavorite::isFavorite(const Json &video)
{
    return attempt(kIsFavorite, kIsFavorite, false, [&video](SQLite::Database &db) {
        const auto [vodId, api] = VideoSampleFile::identityOf(video);
        // Any stored entry with the same vodId and api counts, whatever its other fields hold.
        return VideoSampleFile::find(db, vodId, api).has_value();
    });
}

StoreStatus RealmVideoFavorite::add(const Json &video)
{
    return attemptStatus(kAdd, kAdd, [&video](SQLite::Database &db) {
        // the earlier entry that could not go is reported as a delete
        VideoSampleFile::replace(db, video, [](const QString &error) { fail(kDelete, kDelete, error, Report::LogAndToast); });
    });
}

StoreStatus RealmVideoFavorite::deleteVideo(const Json &video)
{
    return attemptStatus(kDelete, kDelete, [&video](SQLite::Database &db) { VideoSampleFile::eraseVideo(db, video); });
}

StoreStatus RealmVideoFavorite::updateWebSite(const Json &video, const QString &from, const QString &to)
{
    return attemptStatus(kUpdate, kUpdate, [&](SQLite::Database &db) {
        // An empty pattern would match between every character and ruin every id.
        if (from.isEmpty())
            return;
        const auto [vodId, api] = VideoSampleFile::identityOf(video);
        const auto row = VideoSampleFile::find(db, vodId, api);
        if (!row)
            return;
        // The stored entry is read back and edited, not the given JSON, so only stored values are
        // changed.
        VideoDetailSampleRealm entry = VideoSampleFile::read(db, *row);
        if (entry.host)
            entry.host->webSite.replace(from, to);
        // Every occurrence is replaced: with from "a.com" and to "b.com", vodId "a.com/1" becomes
        // "b.com/1".
        entry.vodId.replace(from, to);
        SQLite::Transaction tx(db);
        VideoSampleFile::update(db, *row, entry);
        tx.commit();
    });
}
