#include "base/config.h"
#include "base/toast.h"
#include "storage/video_favorite.h"
#include "storage/video_history.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
Json source(const std::string &api, const std::string &webSite = "https://site.invalid")
{
    return {{"api", api}, {"name", "源" + api}, {"instance", ""}, {"webSite", webSite}};
}

Json video(const std::string &id, const std::string &api, const std::string &name = "片")
{
    return {{"vod_id", id}, {"vod_name", name}, {"vod_remarks", "HD"}, {"vod_pic", "http://127.0.0.1/p.jpg"},
            {"vod_tag", "tag"}, {"vod_content", "dropped"}, {"vod_play_url", "dropped"}, {"host", source(api)}};
}

QStringList ids(const QList<Json> &list)
{
    QStringList out;
    for (const Json &v : list)
        out << QString::fromStdString(v["vod_id"].get<std::string>() + "@" + v["host"]["api"].get<std::string>());
    return out;
}

// Makes inserts of a video named "boom" fail inside their transaction.
void armFailingInsert(const QString &file)
{
    SQLite::Database db(Config::createRealmPath(file).toStdString(), SQLite::OPEN_READWRITE);
    db.exec("CREATE TRIGGER boom BEFORE INSERT ON VideoDetailSampleRealm WHEN NEW.vodName = 'boom' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

int rows(const QString &file, const char *table)
{
    SQLite::Database db(Config::createRealmPath(file).toStdString());
    return db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt();
}
} // namespace

// Both stores share layout, identity and order; history has no isFavorite/updateWebSite.
template <typename Store>
static void checkOrderAndIdentity(const QString &file)
{
    {
        Store s;
        QVERIFY(s.add(video("1", "a")).ok());
        QVERIFY(s.add(video("2", "a")).ok());
        QVERIFY(s.add(video("1", "a")).ok()); // moves to the front, stored once
        QVERIFY(s.add(video("1", "b")).ok()); // same id, other source: another entry
    }
    Store s;
    QCOMPARE(ids(s.getAll().value), QStringList({"1@b", "1@a", "2@a"}));
    QCOMPARE(rows(file, "VideoHostSourceRealm"), 3); // no stray source copies
    QVERIFY(s.deleteVideo(video("1", "a")).ok());
    QVERIFY(s.deleteVideo(video("9", "a")).ok()); // not stored: nothing happens
    QCOMPARE(ids(s.getAll().value), QStringList({"1@b", "2@a"}));
    QCOMPARE(rows(file, "VideoHostSourceRealm"), 2);
}

class FavoritesTest : public QObject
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
        m_toasts.reset();
        m_docs.reset();
    }

    void favoritesOrderAndIdentity() { checkOrderAndIdentity<RealmVideoFavorite>("VideoFavorite"); }
    void historyOrderAndIdentity() { checkOrderAndIdentity<RealmVideoHistory>("VideoHistory"); }

    void isFavoriteAsksForTheVideosSource()
    {
        RealmVideoFavorite s;
        QVERIFY(s.add(video("1", "a")).ok());
        QCOMPARE(s.isFavorite(video("1", "a")).value, true);
        QCOMPARE(s.isFavorite(video("1", "b")).value, false);
        QCOMPARE(s.isFavorite(video("'1' OR 1=1 --", "a")).value, false);
    }

    void readBackKeepsCardFieldsOnly()
    {
        RealmVideoFavorite s;
        QVERIFY(s.add(video("7", "a", "名字")).ok());
        const Json back = s.getAll().value.at(0);
        const Json expected = {{"vod_id", "7"}, {"vod_name", "名字"}, {"vod_remarks", "HD"},
                               {"vod_pic", "http://127.0.0.1/p.jpg"}, {"vod_tag", "tag"}};
        for (const auto &[key, value] : expected.items())
            QCOMPARE(back[key], value);
        QVERIFY(!back.contains("vod_content"));
        QCOMPARE(back["host"]["api"].get<std::string>(), std::string("a"));
        QCOMPARE(back["host"]["webSite"].get<std::string>(), std::string("https://site.invalid"));
    }

    void updateWebSite_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("vodId");
        QTest::addColumn<QString>("webSite");
        QTest::newRow("old home page replaced") << "https://old.invalid" << "https://new.invalid"
                                                << "https://new.invalid/v/1" << "https://new.invalid";
        QTest::newRow("id without it keeps its id") << "https://elsewhere.invalid" << "https://new.invalid"
                                                    << "https://old.invalid/v/1" << "https://old.invalid";
        QTest::newRow("empty old address does nothing") << "" << "X" << "https://old.invalid/v/1"
                                                        << "https://old.invalid";
    }
    void updateWebSite()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, vodId);
        QFETCH(QString, webSite);
        Json v = video("https://old.invalid/v/1", "a");
        v["host"] = source("a", "https://old.invalid");
        RealmVideoFavorite s;
        QVERIFY(s.add(v).ok());
        QVERIFY(s.updateWebSite(v, from, to).ok());
        const Json back = s.getAll().value.at(0);
        QCOMPARE(QString::fromStdString(back["vod_id"].get<std::string>()), vodId);
        QCOMPARE(QString::fromStdString(back["host"]["webSite"].get<std::string>()), webSite);
    }

    void failedAddKeepsTheEarlierEntry_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("favourites") << "VideoFavorite";
        QTest::newRow("history") << "VideoHistory";
    }
    void failedAddKeepsTheEarlierEntry()
    {
        QFETCH(QString, file);
        const bool fav = file == "VideoFavorite";
        auto add = [&](const Json &v) { return fav ? RealmVideoFavorite().add(v) : RealmVideoHistory().add(v); };
        QVERIFY(add(video("1", "a", "old")).ok());
        armFailingInsert(file);
        QVERIFY(!add(video("1", "a", "boom")).ok());
        m_expectedToasts = 1;
        QTRY_COMPARE(m_toasts->count(), 1);
        QVERIFY(m_toasts->at(0).at(0).toString().startsWith(fav ? "添加收藏失败" : "添加历史记录失败"));
        const QList<Json> all = fav ? RealmVideoFavorite().getAll().value : RealmVideoHistory().getAll().value;
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0)["vod_name"].get<std::string>(), std::string("old"));
    }

    void videoWithNonTextFieldIsRefused()
    {
        Json v = video("1", "a");
        v["vod_name"] = 5;
        RealmVideoFavorite s;
        QVERIFY(!s.add(v).ok());
        m_expectedToasts = 1;
        QTRY_COMPARE(m_toasts->count(), 1);
        QVERIFY(s.getAll().value.isEmpty());
    }

private:
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    std::unique_ptr<QSignalSpy> m_toasts;
    int m_expectedToasts = 0;
};

QTEST_GUILESS_MAIN(FavoritesTest)
#include "fav_favorites.moc"
