/*
 * Checks the smaller single-table stores: search words, subscription sources, favourite live
 * channels, player settings, and how each store reports a corrupt file. Each test function runs in
 * a fresh documents directory with a spy on toast requests. cleanup asserts that exactly
 * m_expectedToasts toasts were requested, so a function that expects a toast must set that count
 * first. Most cases create a new store object for each operation, so the results come from the
 * file rather than from an object's state.
 */
#include "base/config.h"
#include "base/toast.h"
#include "storage/error_log.h"
#include "storage/favorite_channel.h"
#include "storage/live_source.h"
#include "storage/play_index.h"
#include "storage/video_favorite.h"
#include "storage/player_config.h"
#include "storage/search_word.h"
#include "storage/subscription_source.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Counts the rows of a table by opening the store's file directly, without going through the store
// classes.
int count(const QString &file, const char *table)
{
    SQLite::Database db(Config::createRealmPath(file).toStdString());
    return db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt();
}
} // namespace

class SmallStoresTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        m_toasts = std::make_unique<QSignalSpy>(Toast::instance(), &Toast::toastRequested);
    }
    void cleanup()
    {
        QCOMPARE(m_toasts->count(), m_expectedToasts);
        m_expectedToasts = 0;
        // The error-log switch is global, so it is turned off again for the next test function.
        ErrorLogSwitch::set(false);
        m_toasts.reset();
        m_docs.reset();
    }

    void searchWords_data()
    {
        QTest::addColumn<QStringList>("ops"); // "+w" add, "-w" delete one, "*" delete all
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first") << QStringList{"+a", "+b", "+c"} << QStringList{"c", "b", "a"};
        // Re-adding a word moves it to the front instead of storing it twice.
        QTest::newRow("re-added moves to the front") << QStringList{"+a", "+b", "+a"} << QStringList{"a", "b"};
        QTest::newRow("delete one") << QStringList{"+a", "+b", "-a"} << QStringList{"b"};
        QTest::newRow("delete missing changes nothing") << QStringList{"+a", "-z"} << QStringList{"a"};
        QTest::newRow("delete all") << QStringList{"+a", "+b", "*"} << QStringList{};
        // Quotes inside words are stored literally, and re-adding it's moves it ahead of the
        // quoted word.
        QTest::newRow("quotes are plain text") << QStringList{"+it's", "+\"x\"", "+it's"}
                                               << QStringList{"it's", "\"x\""};
    }
    void searchWords()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);
        for (const QString &op : ops) {
            RealmSearchWord s;
            const QString word = op.mid(1);
            // The first character picks the operation and the rest is the word. For * the word is
            // empty and not used.
            const StoreStatus st = op[0] == '+' ? s.addSearchWord(word) : op[0] == '-' ? s.deleteOne(word) : s.deleteAll();
            QVERIFY(st.ok());
            // Closing after each operation makes every step reopen the file.
            s.close();
        }
        QCOMPARE(RealmSearchWord().getSearchWords().value, expected);
    }

    void subscriptions()
    {
        SubscribeSourceRealm a{"http://127.0.0.1/a.json", {}};
        // The quote in b's url must be stored as plain text.
        SubscribeSourceRealm b{"http://127.0.0.1/b'.json", {}};
        QVERIFY(RealmSubscribeSource().addOrUpdate(a).ok());
        QVERIFY(RealmSubscribeSource().addOrUpdate(b).ok());
        static const QRegularExpression form("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
        // addOrUpdate fills lastUpdateTime in the caller's object, in the form four digits, two,
        // two, then two:two:two.
        QVERIFY(form.match(a.lastUpdateTime).hasMatch());
        {
            // A stored url only gets a new time and keeps its place.
            SQLite::Database db(Config::createRealmPath("SubscribeSource").toStdString(), SQLite::OPEN_READWRITE);
            // Setting one fixed time on every row makes a later refresh of a's time detectable.
            db.exec("UPDATE SubscribeSourceRealm SET lastUpdateTime = '2000-01-01 00:00:00'");
        }
        SubscribeSourceRealm again{a.url, {}};
        QVERIFY(RealmSubscribeSource().addOrUpdate(again).ok());
        auto all = RealmSubscribeSource().getAll().value;
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].url, a.url);
        // Only a gets a new time; b keeps the fixed one and stays second.
        QVERIFY(all[0].lastUpdateTime != "2000-01-01 00:00:00");
        QCOMPARE(all[1].lastUpdateTime, QString("2000-01-01 00:00:00"));
        QVERIFY(RealmSubscribeSource().deleteSource(b).ok());
        // Deleting b a second time, when it is already gone, still reports ok.
        QVERIFY(RealmSubscribeSource().deleteSource(b).ok());
        QCOMPARE(RealmSubscribeSource().getAll().value.size(), 1);
    }

    void favoriteChannels_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("stored order") << QStringList{"+CCTV-1", "+CCTV-2"} << QStringList{"CCTV-1", "CCTV-2"};
        // Unlike search words, a re-added channel moves to the end. The row count checked below
        // shows the old row was removed, not duplicated.
        QTest::newRow("re-added moves to the end") << QStringList{"+a", "+b", "+a"} << QStringList{"b", "a"};
        QTest::newRow("delete") << QStringList{"+a", "+b", "-a", "-zz"} << QStringList{"b"};
    }
    void favoriteChannels()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);
        for (const QString &op : ops) {
            RealmFavoriteLiveModel s;
            QVERIFY((op[0] == '+' ? s.addFavorite(op.mid(1)) : s.deleteFavorite(op.mid(1))).ok());
        }
        QCOMPARE(RealmFavoriteLiveModel().getFavoriteList().value, expected);
        QCOMPARE(count("FavoriteLive", "FavoriteLiveModel"), expected.size());
    }

    void playerConfig()
    {
        const auto fresh = RealmPlayerConfig().getConfig();
        QVERIFY(fresh.ok());
        // With no row stored, getConfig returns a default PlayerConfigData; its fields are checked
        // one by one below.
        QCOMPARE(fresh.value, PlayerConfigData());
        QCOMPARE(fresh.value.fastForwardTime, 10);
        QCOMPARE(fresh.value.isOpenHW, true);
        QCOMPARE(fresh.value.isOpenCompatible, false);
        QCOMPARE(fresh.value.longSpeed, 3.0);
        // Reading the defaults does not create a row.
        QCOMPARE(count("PlayerConfig", "PlayerConfigData"), 0); // nothing written until a change

        PlayerConfigData changed;
        changed.fastForwardTime = 0;
        changed.isOpenHW = false;
        changed.longSpeed = 2.5;
        // Three identical updates still leave one row, so updateConfig replaces the single row
        // instead of appending.
        for (int i = 0; i < 3; ++i)
            QVERIFY(RealmPlayerConfig().updateConfig(changed).ok());
        QCOMPARE(count("PlayerConfig", "PlayerConfigData"), 1);
        QCOMPARE(RealmPlayerConfig().getConfig().value, changed);
    }

    void playerConfigFromAnEarlierVersionKeepsItsValues()
    {
        {
            SQLite::Database db(Config::createRealmPath("PlayerConfig").toStdString(), SQLite::OPEN_READWRITE);
            // Creates the table without a longSpeed column and sets user_version to 1000. The
            // store must read the three stored values and supply longSpeed itself.
            db.exec("CREATE TABLE PlayerConfigData (id INTEGER PRIMARY KEY, fastForwardTime INTEGER NOT NULL DEFAULT 10, "
                    "isOpenCompatible INTEGER NOT NULL DEFAULT 0, isOpenHW INTEGER NOT NULL DEFAULT 1)");
            db.exec("INSERT INTO PlayerConfigData (fastForwardTime, isOpenCompatible, isOpenHW) VALUES (30, 1, 0)");
            db.exec("PRAGMA user_version = 1000");
        }
        const PlayerConfigData c = RealmPlayerConfig().getConfig().value;
        QCOMPARE(c.fastForwardTime, 30);
        QCOMPARE(c.isOpenCompatible, true);
        QCOMPARE(c.isOpenHW, false);
        QCOMPARE(c.longSpeed, 3.0); // the column an older file lacks takes its default
    }

    void failuresAreShownAndLogged_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tag"); // empty: shown only, not logged
        QTest::newRow("search words read") << "SearchWord" << "get" << "获取搜索词失败" << "getSearchWords";
        QTest::newRow("search word add") << "SearchWord" << "add" << "添加搜索词失败" << "addSearchWord";
        // In this row the toast prefix ends with a space, while the log tag is the same text
        // without it.
        QTest::newRow("subscriptions read") << "SubscribeSource" << "get" << "获取订阅源失败 " << "获取订阅源失败";
        // A failed read of favourite channels is shown in a toast but not written to the error
        // log.
        QTest::newRow("favourite channels read") << "FavoriteLive" << "get" << "获取收藏直播失败" << "";
        QTest::newRow("player settings read") << "PlayerConfig" << "get" << "获取播放设置失败" << "get播放Setting";
        QTest::newRow("player settings write") << "PlayerConfig" << "add" << "更新播放设置失败" << "update播放Setting";
        QTest::newRow("favourites read") << "VideoFavorite" << "get" << "获取收藏列表失败" << "获取收藏列表失败";
        QTest::newRow("live sources read") << "LiveSource" << "get" << "获取直播源列表失败" << "getLiveSources";
        QTest::newRow("play index read") << "VideoPlayIndex" << "get" << "获取播放位置失败" << "getVideoIndexProgress";
    }
    void failuresAreShownAndLogged()
    {
        QFETCH(QString, file);
        QFETCH(QString, op);
        QFETCH(QString, message);
        QFETCH(QString, tag);
        // Logging is turned on so that failures which log leave an entry in RealmErrorLog.
        ErrorLogSwitch::set(true);
        // 2048 bytes that are not a database are written over the store's file before any store
        // opens it.
        const QByteArray garbage(2048, 'g');
        {
            QFile f(Config::createRealmPath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }
        const bool get = op == "get";
        bool ok = true;
        if (file == "SearchWord")
            ok = get ? RealmSearchWord().getSearchWords().ok() : RealmSearchWord().addSearchWord("w").ok();
        else if (file == "SubscribeSource")
            ok = RealmSubscribeSource().getAll().ok();
        else if (file == "FavoriteLive")
            ok = RealmFavoriteLiveModel().getFavoriteList().ok();
        else if (file == "PlayerConfig" && get) {
            const auto r = RealmPlayerConfig().getConfig();
            ok = r.ok();
            // A failed read still returns the default settings together with the failed status.
            QCOMPARE(r.value, PlayerConfigData()); // the defaults
        } else if (file == "PlayerConfig")
            ok = RealmPlayerConfig().updateConfig(PlayerConfigData()).ok();
        else if (file == "VideoFavorite")
            ok = RealmVideoFavorite().getAll().ok();
        else if (file == "LiveSource")
            ok = RealmLiveSource().getAll().ok();
        else
            ok = RealmVideoPlayIndex().getIndex("x").ok();
        QVERIFY(!ok);
        // Tells cleanup that this row expects exactly one toast.
        m_expectedToasts = 1;
        QTRY_COMPARE(m_toasts->count(), 1);
        const QString toast = m_toasts->at(0).at(0).toString();
        // The toast must start with the expected prefix and contain more text after it.
        QVERIFY2(toast.startsWith(message) && toast.size() > message.size(), qPrintable(toast));
        const QStringList logs = RealmErrorLog().getLogs().value;
        if (tag.isEmpty()) {
            QVERIFY(logs.isEmpty());
        } else {
            QCOMPARE(logs.size(), 1);
            // A logged failure is stored as its tag followed by " == " and further text.
            QVERIFY(logs.first().startsWith(tag + " == "));
        }
        QFile f(Config::createRealmPath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage); // never overwritten
    }

private:
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    std::unique_ptr<QSignalSpy> m_toasts;
    // The number of toasts the current test function expects; cleanup compares it and resets it to
    // 0.
    int m_expectedToasts = 0;
};

QTEST_GUILESS_MAIN(SmallStoresTest)
#include "small_stores.moc"
