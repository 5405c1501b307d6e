#pragma once
#include "storage/realm_store.h"

#include <QString>
#include <optional>

struct VideoPlayIndex
{
    QString videoName;
    QString epsiodeName; // spelled so in the stored schema
    qint64 sourceIndex = 0; // the play line's position among the video's lines
    qint64 lastModifiedAt = 0;
};

// File "VideoPlayIndex": the episode and line last played per video, newest 100 kept.
class RealmVideoPlayIndex : public RealmStore
{
public:
    static constexpr qint64 limit = 100;
    RealmVideoPlayIndex();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    StoreResult<std::optional<VideoPlayIndex>> getIndex(const QString &videoName);
    StoreStatus addIndex(const QString &videoName, const QString &episodeName, qint64 sourceIndex);
};
