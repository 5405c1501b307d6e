/*
 * Keeps a search history in the "SearchWord" store, one text row per word. Reading prepends each
 * row, so the list comes out in the reverse of the select order. Adding a word first deletes any
 * row that already holds it and then inserts a new row, so each word appears once and a re-added
 * word moves to the front.
 */
#include "storage/search_word.h"

namespace {
const QString kWord = QStringLiteral("word");
const QString kWhere = QStringLiteral("\"word\" = ?");
} // namespace

const RealmTable &RealmSearchWord::table()
{
    static const RealmTable t{QStringLiteral("SearchWord"), {RealmColumn::text(kWord)}};
    return t;
}

RealmConfig RealmSearchWord::storeConfig()
{
    return RealmConfig{QStringLiteral("SearchWord"), {table()}, 0, {}};
}

RealmSearchWord::RealmSearchWord()
    : RealmStore(storeConfig())
{
}

StoreResult<QStringList> RealmSearchWord::getSearchWords()
{
    return attempt(QStringLiteral("getSearchWords"), QStringLiteral("获取搜索词失败"), QStringList(),
                   [](SQLite::Database &db) {
                       QStringList words;
                       for (const RealmRow &row : Realm::select(db, table()))
                           words.prepend(row.value(kWord).toString());
                       return words;
                   });
}

StoreStatus RealmSearchWord::addSearchWord(const QString &word)
{
    return attemptStatus(QStringLiteral("addSearchWord"), QStringLiteral("添加搜索词失败"), [&word](SQLite::Database &db) {
        // The removal commits in its own transaction before the insert starts, so a repeated word
        // gets a fresh row instead of a second copy.
        if (const auto row = Realm::selectFirst(db, table(), kWhere, {word})) {
            SQLite::Transaction tx(db);
            Realm::removeId(db, table(), row->id);
            tx.commit();
        }
        SQLite::Transaction tx(db);
        Realm::insert(db, table(), {{kWord, word}});
        tx.commit();
    });
}

StoreStatus RealmSearchWord::deleteOne(const QString &word)
{
    return attemptStatus(QStringLiteral("deleteOne"), QStringLiteral("删除搜索词失败"), [&word](SQLite::Database &db) {
        const auto row = Realm::selectFirst(db, table(), kWhere, {word});
        // A word that is not in the history is not an error: the lambda returns without touching
        // the store.
        if (!row)
            return;
        SQLite::Transaction tx(db);
        Realm::removeId(db, table(), row->id);
        tx.commit();
    });
}

StoreStatus RealmSearchWord::deleteAll()
{
    return attemptStatus(QStringLiteral("deleteAll"), QStringLiteral("删除搜索词失败"), [](SQLite::Database &db) {
        SQLite::Transaction tx(db);
        Realm::remove(db, table());
        tx.commit();
    });
}
