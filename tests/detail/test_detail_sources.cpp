/*
 * Drives VideoDetailController against a local FakeHttpServer and against a script source. It
 * checks detail loading, matching across sources, play URL lookup with its failure toasts, the
 * stored play index and the stored skip sections. initTestCase starts the server, routes its two
 * paths and stores the two HTTP sources before HomeController is created. Each test opens a
 * controller with open and asks for URLs with playUrl, which turns the callback API into a
 * blocking call. The scriptLookups rows share one controller kept in a static, so their order
 * matters: the "cached" row runs after the "found" row.
 */
#include "base/controller_registry.h"
#include "base/toast.h"
#include "detail/video_detail_controller.h"
#include "detail_fixtures.h"
#include "fake_http_server.h"
#include "script/js_runtime_isolate.h"
#include "sources/home_controller.h"
#include "storage/play_index.h"
#include "storage/skip_time_section.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

using namespace DetailFixtures;

class TestDetailSources : public QObject
{
    Q_OBJECT
    TempDocuments m_docs;
    // Serves both HTTP sources; m_api and m_other point at its /api and /other routes.
    FakeHttpServer m_server;
    // m_script has no route on the server; its detail and play lookups run the adapter code in the
    // script runtime.
    VideoHostSourceRealm m_api, m_other, m_script;

    // Builds a detail item for the source and id, then blocks up to 15 seconds for dataLoaded, but
    // only when the controller starts out loading; a controller that is already loaded or failed
    // comes back at once.
    VideoDetailController *open(const VideoHostSourceRealm &source, const QString &id)
    {
        VideoDetailModel item;
        item.vodId = id;
        item.host = source;
        // A new serial for each call, starting at 1001, so repeated opens of one id never pass the
        // same serial to forItem.
        static quint64 serial = 1000;
        auto *c = VideoDetailController::forItem(item, ++serial);
        if (c->loadState() == LoadStateEnum::loading) {
            QSignalSpy loaded(c, &VideoDetailController::dataLoaded);
            loaded.wait(15000);
        }
        return c;
    }
    // The outer optional records whether the callback ran, the inner one holds its answer, so a 15
    // second timeout and a failed lookup both return nullopt.
    std::optional<PlayUrlModel> playUrl(VideoDetailController *c, int e, int l)
    {
        std::optional<std::optional<PlayUrlModel>> got;
        c->getPlayUrl(e, l, [&](std::optional<PlayUrlModel> m) { got = m; });
        if (!waitFor([&] { return got.has_value(); }, 15000))
            return std::nullopt;
        return *got;
    }

private Q_SLOTS:
    void initTestCase()
    {
        JSRuntimeIsolate::setLimits(5.0, 8000);
        QVERIFY(m_server.listen());
        // A request with ids=8 gets the empty detail, any other ids the full detail, and one
        // without ids an empty list; the ids=8 test must come first because that request also has
        // ids.
        m_server.route("/api", [](const FakeHttpServer::Request &r) {
            if (r.query.queryItemValue("ids") == "8")
                return FakeHttpServer::json(emptyDetail);
            if (r.query.hasQueryItem("ids"))
                return FakeHttpServer::json(detailJson);
            return FakeHttpServer::json(R"({"list":[]})");
        });
        // Only a search (a wd parameter) finds anything here; it supplies the two matches checked
        // in apiDetailLoadsAndMatches.
        m_server.route("/other", [](const FakeHttpServer::Request &r) {
            if (r.query.hasQueryItem("wd"))
                return FakeHttpServer::json(otherSearch);
            return FakeHttpServer::json(R"({"list":[]})");
        });
        m_api = VideoHostSourceRealm(m_server.url("/api"), "接口源");
        // Checked later as the User-Agent header of the returned play URL.
        m_api.userAgent = "UA-test";
        m_other = VideoHostSourceRealm(m_server.url("/other"), "另一源");
        m_script = VideoHostSourceRealm("js://sd", "脚本源");
        m_script.instance = "sd";
        m_script.webSite = "https://sd.test";
        m_script.code = QString::fromUtf8(adapter);
        {
            // Only the two HTTP sources are stored; the script source is passed straight to open
            // and never stored.
            RealmVideoHostSource store;
            QVERIFY(store.addList({m_api, m_other}).ok());
        }
        // Created after the store is filled, so its display list holds exactly the two stored
        // sources.
        HomeController::instance();
        QCOMPARE(HomeController::displaySourcesList().size(), 2);
    }
    void cleanupTestCase() { ControllerRegistry::instance()->clear(); }

    void apiDetailLoadsAndMatches()
    {
        auto *c = open(m_api, "7");
        QCOMPARE(c->loadState(), int(LoadStateEnum::success));
        QCOMPARE(c->lines().lines.size(), 1); // the mp4 line is not kept for an API source
        QCOMPARE(c->firstLineEpisodeCount(), 4);
        QVERIFY(c->isSeries());
        QCOMPARE(c->currentEpisodeName(), QStringLiteral("第1集"));

        // the page's own source first, then the other source's two matches in any order
        QVERIFY(waitFor([&] { return c->matchList().size() == 3; }, 10000));
        // Entry 0 is the page's own source; entries 1 and 2 come from the other source's search in
        // no fixed order, hence the sorted id comparison.
        QCOMPARE(c->matchList().at(0).source.api, m_api.api);
        QCOMPARE(c->matchList().at(0).updateText, QStringLiteral("更新至：第4集"));
        QStringList ids;
        for (int i = 1; i < 3; ++i)
            ids << c->matchList().at(i).videoModel.vodId;
        ids.sort();
        QCOMPARE(ids, (QStringList{"o1", "o2"}));
        QCOMPARE(c->highlightedMatch(), 0);

        const auto m = playUrl(c, 1, 0);
        QVERIFY(m);
        QCOMPARE(m->url, QStringLiteral("http://127.0.0.1:1/2.m3u8"));
        QCOMPARE(m->progressKey, QStringLiteral("名字第2集"));
        QVERIFY(m->canFilterAd);
        QCOMPARE(m->headers.value("User-Agent").toString(), QStringLiteral("UA-test"));

        // switching to another source and back finds the URLs of each line list again
        const int before = c->playUrlCacheSize();
        // Picks whichever of entries 1 and 2 holds o2, since their order is not fixed.
        int o2 = c->matchList().at(1).videoModel.vodId == "o2" ? 1 : 2;
        c->changeDetailModel(o2);
        QCOMPARE(c->currentSourceName(), QStringLiteral("另一源"));
        QCOMPARE(c->lineIndex(), 0);
        // Switching to the other source adds exactly one entry to the play URL cache.
        QVERIFY(waitFor([&] { return c->playUrlCacheSize() == before + 1; }, 5000));
        c->changeDetailModel(0);
        QVERIFY(waitFor([&] { return c->isPlayerShown(); }, 5000));
        QCOMPARE(c->currentSourceName(), QStringLiteral("接口源"));
        // Switching back adds nothing, so the first source's line list stayed in the cache across
        // the switch.
        QCOMPARE(c->playUrlCacheSize(), before + 1);
    }

    void failureTexts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("episode");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("line out of range") << "7" << 0 << 3 << "超出播放列表范围，播放数据获取失败，请更换播放源";
        QTest::newRow("no episode") << "7" << 9 << 0 << "剧集获取失败，请更换播放源";
        QTest::newRow("no lines") << "8" << 0 << 0 << "当前视频播放列表为空，请更换播放源";
    }
    void failureTexts()
    {
        QFETCH(QString, id);
        QFETCH(int, episode);
        QFETCH(int, line);
        QFETCH(QString, text);
        auto *c = open(m_api, id);
        // Created before the lookup so the failure's toast is caught; the last toast is compared
        // because earlier ones may be there too.
        QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
        QVERIFY(!playUrl(c, episode, line));
        QVERIFY(!toasts.isEmpty());
        QCOMPARE(toasts.last().at(0).toString(), text);
    }

    void playIndexRestoredReversed()
    {
        {
            RealmVideoPlayIndex store;
            QVERIFY(store.addIndex("名字", "第4集", 0).ok());
        }
        auto *c = open(m_api, "7");
        QCOMPARE(c->lineIndex(), 0);
        QCOMPARE(c->episodeIndex(), 3);
        QVERIFY(c->isReversed()); // 4 - 3 < 3: the grid opens last-first
        // With the grid reversed, episode index 3 of 4 is shown at position 0.
        QCOMPARE(c->displayedPosition(3, 4), 0);
        {
            RealmVideoPlayIndex store;
            QVERIFY(store.addIndex("名字", "没有这集", 5).ok());
        }
        auto *d = open(m_api, "7");
        QCOMPARE(d->lineIndex(), 5);
        QCOMPARE(d->episodeIndex(), 0);
        QVERIFY(!d->isReversed());
        QCOMPARE(d->currentEpisodeName(), QStringLiteral("第1集")); // the first line is shown
    }

    void sectionsSavedUnderName()
    {
        auto *c = open(m_api, "7");
        // With false, addTimeSection stores these start and end times (10, 20); with true it
        // stores an ending section from its second argument.
        c->setAddStartTime(10);
        c->setAddEndTime(20);
        QCOMPARE(c->addTimeSection(false, 0), QString());
        QCOMPARE(c->addTimeSection(true, 90), QString());
        // A second ending section is refused with this text while one is stored.
        QCOMPARE(c->addTimeSection(true, 30), QStringLiteral("已存在片尾"));
        RealmVideoTimeSection store;
        const auto stored = store.getSection("名字");
        QVERIFY(stored.ok());
        // The opening is stored as {10, 20} and the ending as {99999999, 90}, both under the video
        // name.
        QCOMPARE(stored.value, (QList<QList<int>>{{10, 20}, {99999999, 90}}));
        c->removeTimeSection(99999999, 90);
        // Once the stored ending is removed, a new one is accepted.
        QCOMPARE(c->addTimeSection(true, 30), QString());
    }

    // Rows run in order on one controller, and "cached" repeats episode 0 after "found". An empty
    // url means no result is expected; an empty toast means no toast is checked.
    void scriptLookups_data()
    {
        QTest::addColumn<int>("episode");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("toast");
        QTest::newRow("found") << 0 << "http://127.0.0.1:1/play.m3u8?n=1" << "";
        QTest::newRow("cached") << 0 << "http://127.0.0.1:1/play.m3u8?n=1" << "";
        QTest::newRow("script error") << 1 << "" << "解析失败";
        QTest::newRow("empty answer") << 2 << "" << "获取播放链接失败~99";
        QTest::newRow("error null") << 4 << "http://127.0.0.1:1/n.m3u8" << "";
        QTest::newRow("time limit") << 3 << "" << "获取播放链接超时，请更换播放源";
    }
    void scriptLookups()
    {
        QFETCH(int, episode);
        QFETCH(QString, url);
        QFETCH(QString, toast);
        // Static so every row reuses the controller opened by the first row; the load checks run
        // only then.
        static VideoDetailController *c = nullptr;
        if (!c) {
            c = open(m_script, "s1");
            QCOMPARE(c->loadState(), int(LoadStateEnum::success));
            QCOMPARE(c->lines().lines.value(0).size(), 5);
        }
        // A 1500 ms lookup limit lets the "time limit" row fail well inside playUrl's 15 second
        // wait.
        VideoDetailController::setLookupTimeoutMs(1500);
        QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
        const auto m = playUrl(c, episode, 0);
        // A missing result compares as an empty string, which matches the rows that expect none.
        QCOMPARE(m ? m->url : QString(), url);
        if (m) {
            // In these rows a script result never allows ad filtering and always carries a
            // User-Agent; only episode 0 is checked for its Referer.
            QVERIFY(!m->canFilterAd);
            if (episode == 0)
                QCOMPARE(m->headers.value("Referer").toString(), QStringLiteral("r"));
            QVERIFY(m->headers.contains("User-Agent"));
        }
        if (!toast.isEmpty()) {
            QVERIFY(!toasts.isEmpty());
            QCOMPARE(toasts.last().at(0).toString(), toast);
        }
    }

    void answerAfterCloseDropped()
    {
        // A 60 second limit keeps the lookup pending when the controller is removed.
        VideoDetailController::setLookupTimeoutMs(60000);
        VideoDetailModel item;
        item.vodId = "s2";
        item.host = m_script;
        // The registry key removed below, s21, is this id followed by the serial 1.
        auto *c = VideoDetailController::forItem(item, 1);
        QSignalSpy loaded(c, &VideoDetailController::dataLoaded);
        QVERIFY(loaded.wait(15000));
        bool called = false;
        c->getPlayUrl(0, 0, [&](std::optional<PlayUrlModel>) { called = true; });
        // Removed while the lookup is pending; after the 800 ms wait the callback must still not
        // have run.
        ControllerRegistry::instance()->remove("VideoDetailController", "s21");
        QTest::qWait(800);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TestDetailSources)
#include "test_detail_sources.moc"
