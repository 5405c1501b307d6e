#pragma once
#include "storage/realm_store.h"

#include <QtQml/qqmlregistration.h>

// The player settings record.
struct PlayerConfigData
{
    Q_GADGET
    QML_VALUE_TYPE(playerConfigData)
    Q_PROPERTY(qint64 fastForwardTime MEMBER fastForwardTime)
    Q_PROPERTY(bool isOpenCompatible MEMBER isOpenCompatible)
    Q_PROPERTY(bool isOpenHW MEMBER isOpenHW)
    Q_PROPERTY(double longSpeed MEMBER longSpeed)
public:
    qint64 fastForwardTime = 10; // seconds the skip buttons jump; 0 hides them
    bool isOpenCompatible = false;
    bool isOpenHW = true;
    double longSpeed = 3.0; // kept with the record, read by nothing

    bool operator==(const PlayerConfigData &) const = default;
};
Q_DECLARE_METATYPE(PlayerConfigData)

namespace PlayerConfigDataExt {
PlayerConfigData copyWith(const PlayerConfigData &config);
const RealmTable &table();
} // namespace PlayerConfigDataExt

// File "PlayerConfig": at most one record.
class RealmPlayerConfig : public RealmStore
{
public:
    RealmPlayerConfig();
    static RealmConfig storeConfig();

    // The stored record, or the defaults (not stored) when there is none; on a
    // failure the defaults together with the failure.
    StoreResult<PlayerConfigData> getConfig();
    // Deletes every stored record and adds a copy of `config`, in one transaction.
    StoreStatus updateConfig(const PlayerConfigData &config);
};
