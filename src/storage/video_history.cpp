/*
 * Stores the browsing history in the VideoHistory file, with the same layout and entry operations
 * as the favourites, all delegated to VideoSampleFile; no limit on the number of entries is
 * applied here.
 */
#include "storage/video_history.h"

#include "storage/video_detail_sample.h"

namespace {
const QString kGetAll = QStringLiteral("获取历史记录失败");
const QString kAdd = QStringLiteral("添加历史记录失败");
const QString kDelete = QStringLiteral("删除历史记录失败");
} // namespace

RealmConfig RealmVideoHistory::storeConfig()
{
    return RealmConfig{QStringLiteral("VideoHistory"), {VideoSampleFile::table(), VideoHostSource::table()}, 1005, {}};
}

RealmVideoHistory::RealmVideoHistory()
    : RealmStore(storeConfig())
{
}

StoreResult<QList<Json>> RealmVideoHistory::getAll()
{
    return attempt(kGetAll, kGetAll, QList<Json>(), [](SQLite::Database &db) { return VideoSampleFile::readNewestFirst(db); });
}

StoreStatus RealmVideoHistory::add(const Json &video)
{
    // The earlier entry of the same video is removed and a new one is inserted, so a revisited
    // video moves to the newest place.
    return attemptStatus(kAdd, kAdd, [&video](SQLite::Database &db) {
        // the earlier entry that could not go is reported as a delete
        VideoSampleFile::replace(db, video, [](const QString &error) { fail(kDelete, kDelete, error, Report::LogAndToast); });
    });
}

StoreStatus RealmVideoHistory::deleteVideo(const Json &video)
{
    return attemptStatus(kDelete, kDelete, [&video](SQLite::Database &db) { VideoSampleFile::eraseVideo(db, video); });
}
