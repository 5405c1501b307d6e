#pragma once
#include "storage/realm_store.h"

#include <QString>
#include <QStringList>

struct FavoriteLiveModel
{
    QString name; // a live channel's name
};

// File "FavoriteLive": favourite live channels in stored order. Its failures
// are shown, not logged.
class RealmFavoriteLiveModel : public RealmStore
{
public:
    RealmFavoriteLiveModel();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    StoreResult<QStringList> getFavoriteList(); // oldest first
    // Moves a stored name to the end; one transaction.
    StoreStatus addFavorite(const QString &name);
    StoreStatus deleteFavorite(const QString &name);
};
