#pragma once
#include "storage/realm_store.h"

#include <QString>
#include <QStringList>

struct SearchWord
{
    QString word;
};

// File "SearchWord": the search history, unique words, unbounded.
class RealmSearchWord : public RealmStore
{
public:
    RealmSearchWord();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    StoreResult<QStringList> getSearchWords(); // newest first
    // Removes the word where stored, then adds it as the newest.
    StoreStatus addSearchWord(const QString &word);
    StoreStatus deleteOne(const QString &word);
    StoreStatus deleteAll();
};
