#pragma once
#include "storage/realm_store.h"

#include <QList>
#include <QString>
#include <optional>

struct VideoTimeSection
{
    QString videoName;
    QString section; // the text form of SkipSections
    qint64 lastModifiedAt = 0;
};

// File "VideoTimeSection": a video's skip sections, newest 60 kept.
class RealmVideoTimeSection : public RealmStore
{
public:
    static constexpr qint64 limit = 60;
    RealmVideoTimeSection();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    // Pairs [start, end] in stored order; empty when the name has no entry.
    StoreResult<QList<QList<int>>> getSection(const QString &videoName);
    // Stores the whole list (also an empty one) as the name's sections.
    StoreStatus addSection(const QString &videoName, const QList<QList<int>> &sections);

private:
    StoreResult<std::optional<VideoTimeSection>> _getSection(const QString &videoName);
};
