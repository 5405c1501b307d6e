#pragma once
#include "base/json.h"
#include "storage/json_read.h"
#include "storage/realm_store.h"
#include "storage/video_host_source.h"

#include <QString>
#include <functional>
#include <optional>

// A favourite or history entry: what a video card needs and the entry's own
// copy of the video's source. Identity: `vodId` together with the source's `api`.
struct VideoDetailSampleRealm
{
    std::optional<VideoHostSourceRealm> host;
    QString vodId;
    QString vodName;
    QString vodPic;
    QString vodRemarks;
    QString vodTag;

    bool operator==(const VideoDetailSampleRealm &) const = default;
};

// The JSON bridge: the map is a catalogue video in the form VideoDetailModel reads.
namespace VideoDetailSampleExt {
Json toJson(const VideoDetailSampleRealm &entry);
// Missing or null texts are empty, a non-text value fails; a missing or null
// "host" gives the first built-in source.
JsonRead<VideoDetailSampleRealm> fromJson(const Json &map);
VideoDetailSampleRealm readJson(const Json &map); // the same, throwing
} // namespace VideoDetailSampleExt

// The files of favourites and history share this layout and these operations.
namespace VideoSampleFile {
const RealmTable &table();
// The key pair of a video given in catalogue JSON: "vod_id" and "host"."api".
std::pair<QString, QString> identityOf(const Json &video);
std::optional<RealmRow> find(SQLite::Database &db, const QString &vodId, const QString &api);
// Entries in stored order, as catalogue JSON, newest first.
QList<Json> readNewestFirst(SQLite::Database &db);
// Adds the entry and its source copy; answers the entry's id.
qint64 insert(SQLite::Database &db, const VideoDetailSampleRealm &entry);
// Removes the entry and the source copy it links to.
void erase(SQLite::Database &db, const RealmRow &row);
// In one transaction: the earlier entry of the same video goes, the new one is
// added. When the earlier one cannot go, `eraseFailed` is told and the add goes on.
void replace(SQLite::Database &db, const Json &video, const std::function<void(const QString &)> &eraseFailed);
// Removes the entry of this video (catalogue JSON), if there is one.
void eraseVideo(SQLite::Database &db, const Json &video);
VideoDetailSampleRealm read(SQLite::Database &db, const RealmRow &row);
void update(SQLite::Database &db, const RealmRow &row, const VideoDetailSampleRealm &entry);
} // namespace VideoSampleFile
