#pragma once
#include "storage/realm_store.h"

#include <QList>
#include <QString>

// A subscribed source list and when it was last imported ("yyyy-MM-dd HH:mm:ss", local).
struct SubscribeSourceRealm
{
    QString url;
    QString lastUpdateTime;
    bool operator==(const SubscribeSourceRealm &) const = default;
};

namespace SubscribeSource {
SubscribeSourceRealm copyWith(const SubscribeSourceRealm &source);
QString nowText(); // the current local time in the stored form
} // namespace SubscribeSource

// File "SubscribeSource": one entry per url, in stored order.
class RealmSubscribeSource : public RealmStore
{
public:
    RealmSubscribeSource();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    StoreResult<QList<SubscribeSourceRealm>> getAll(); // oldest first
    // A new url is added with the current time (also set on `source`); a stored
    // one only gets the current time and keeps its place.
    StoreStatus addOrUpdate(SubscribeSourceRealm &source);
    StoreStatus deleteSource(const SubscribeSourceRealm &source);
};
