#pragma once
#include "storage/realm_store.h"

#include <QString>
#include <memory>
#include <optional>

struct VideoPlayProgress
{
    QString videoName; // the progress key
    qint64 playSeconds = 0;
    qint64 lastModifiedAt = 0; // ms since the epoch of the last write
};

// File "VideoPlayProgress", newest 200 kept. One object for the whole run,
// opened at its first use and kept open (write-ahead log, so the player's
// frequent saves stay cheap).
class RealmVideoPlayProgress : public RealmStore
{
public:
    static constexpr qint64 limit = 200;
    static RealmVideoPlayProgress &instance();
    // Closes the run's object; the next instance() opens the file again
    // (end of the run, or a new documents folder).
    static void shutdown();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    StoreResult<std::optional<VideoPlayProgress>> getProgress(const QString &key);
    // Adds or updates the key's entry, then keeps the newest 200. Commits before returning.
    StoreStatus addProgress(const QString &key, qint64 seconds);

private:
    RealmVideoPlayProgress();
    SQLite::Database &openLogged(SQLite::Database &db);
    bool m_walSet = false;
};
