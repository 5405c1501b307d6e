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
    return attemptStatus(kAdd, kAdd, [&video](SQLite::Database &db) {
        const VideoDetailSampleRealm entry = VideoDetailSampleExt::readJson(video);
        const QString api = entry.host ? entry.host->api : QString();
        SQLite::Transaction tx(db);
        try {
            if (const auto old = VideoSampleFile::find(db, entry.vodId, api))
                VideoSampleFile::erase(db, *old);
        } catch (const std::exception &e) {
            fail(kDelete, kDelete, QString::fromUtf8(e.what()), Report::LogAndToast);
        }
        VideoSampleFile::insert(db, entry);
        tx.commit();
    });
}

StoreStatus RealmVideoHistory::deleteVideo(const Json &video)
{
    return attemptStatus(kDelete, kDelete, [&video](SQLite::Database &db) {
        const auto [vodId, api] = VideoSampleFile::identityOf(video);
        const auto row = VideoSampleFile::find(db, vodId, api);
        if (!row)
            return;
        SQLite::Transaction tx(db);
        VideoSampleFile::erase(db, *row);
        tx.commit();
    });
}
