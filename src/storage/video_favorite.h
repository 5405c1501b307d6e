#pragma once
#include "base/json.h"
#include "storage/realm_store.h"

#include <QList>

// File "VideoFavorite". Videos come and go as catalogue JSON (the form that
// VideoDetailModel::toJson writes and fromJson reads); only the card fields
// and the source copy are kept. Identity: "vod_id" with the source's "api".
class RealmVideoFavorite : public RealmStore
{
public:
    RealmVideoFavorite();
    static RealmConfig storeConfig();

    StoreResult<QList<Json>> getAll(); // newest first
    StoreResult<bool> isFavorite(const Json &video);
    // Stores the video as the newest entry, once; replacing an earlier entry is
    // one transaction with the add, so a failed add keeps the earlier entry.
    StoreStatus add(const Json &video);
    StoreStatus deleteVideo(const Json &video);
    // Replaces `from` by `to` in the entry's vodId and its source's webSite;
    // an empty `from` changes nothing.
    StoreStatus updateWebSite(const Json &video, const QString &from, const QString &to);
};
