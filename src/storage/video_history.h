#pragma once
#include "base/json.h"
#include "storage/realm_store.h"

#include <QList>

// File "VideoHistory": the browsing history, unbounded, same layout and identity
// as the favourites. Writes commit before the call returns.
class RealmVideoHistory : public RealmStore
{
public:
    RealmVideoHistory();
    static RealmConfig storeConfig();

    StoreResult<QList<Json>> getAll(); // newest first
    StoreStatus add(const Json &video);
    StoreStatus deleteVideo(const Json &video);
};
