// The whole road in the application: built in this process by the start-up
// code of main(), on the X display, with a temporary home whose current source
// is a catalogue site on 127.0.0.1. The category grid shows, a card opens the
// detail page with its lines and episodes, an episode plays an ffmpeg-made HLS
// stream and its position advances; with the advertisement filter on, the
// engine's stream comes through the local proxy.
#include "../detail/detail_sheet_support.h"
#include "../player/player_fixtures.h"
#include "app/app_startup.h"
#include "app/vorna_application.h"
#include "base/config.h"
#include "base/controller_registry.h"
#include "detail/video_detail_controller.h"
#include "fake_http_server.h"
#include "player/mpv_player.h"
#include "player/video_controller.h"
#include "storage/setting_controller.h"
#include "storage/setting_realm.h"
#include "storage/video_host_source.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "vorna_qml_plugins.h"

using namespace TestSupport;
using namespace DetailSheets;

namespace {
// The source's User-Agent: the first test expects it on the direct playlist request, and the
// second test expects it missing from the playlist requests that the proxy makes.
const QByteArray userAgent = "VornaDetailApp/1";
const QString firstVideo = QStringLiteral("第一部剧");
const QString secondVideo = QStringLiteral("第二部剧");
} // namespace

// Test slots run in declaration order and share one started application, one home and two fake
// servers. gridToDetailToPlaying must end back on the grid, and
// filteredEpisodeComesThroughTheProxy then turns the filter on for the rest of the run.
class DetailApp : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Filled by initTestCase; media() reads every requested file from this one directory.
    QString m_hlsDir;
    FakeHttpServer m_api;
    FakeHttpServer m_media;
    std::unique_ptr<AppStartup> m_startup;

    // For example, id "101" and episode 2 give the media server's "/hls/101-2/index.m3u8", so each
    // episode has its own directory in the request path.
    QString episodeUrl(const QString &id, int episode) const
    {
        return m_media.url(QStringLiteral("/hls/%1-%2/index.m3u8").arg(id).arg(episode));
    }
    // A brief entry carries only id, name, type and remark, as in the grid. With full set it gains
    // the detail rows and one play line whose two episodes are "label$address" pairs joined by
    // '#'.
    QJsonObject video(const QString &id, const QString &name, bool full) const
    {
        QJsonObject v{{"vod_id", id}, {"vod_name", name}, {"type_name", "电视剧"}, {"vod_remarks", "更新至2集"}};
        if (full) {
            v.insert("vod_director", "导演甲");
            v.insert("vod_actor", "演员乙,演员丙");
            v.insert("vod_area", "大陆");
            v.insert("vod_year", "2024");
            v.insert("vod_content", "本地测试用的剧。");
            v.insert("vod_play_from", "测试线");
            v.insert("vod_play_url", QStringLiteral("第01集$%1#第02集$%2").arg(episodeUrl(id, 1), episodeUrl(id, 2)));
        }
        return v;
    }
    // Chooses the reply by query. Without "ac" it returns the category list. ids 101 or 102 return
    // that video in full. A search word or any page but 1 returns an empty list that still reports
    // total 2. Otherwise page 1 lists both videos briefly.
    FakeHttpServer::Reply catalogue(const FakeHttpServer::Request &r) const
    {
        auto body = [](const QJsonObject &o) { return FakeHttpServer::json(QJsonDocument(o).toJson(QJsonDocument::Compact)); };
        if (!r.query.hasQueryItem("ac"))
            return body({{"class", QJsonArray{QJsonObject{{"type_id", "1"}, {"type_name", "连续剧"}}}}});
        const QString ids = r.query.queryItemValue("ids");
        if (ids == "101")
            return body({{"list", QJsonArray{video("101", firstVideo, true)}}});
        if (ids == "102")
            return body({{"list", QJsonArray{video("102", secondVideo, true)}}});
        if (r.query.hasQueryItem("wd") || r.query.queryItemValue("pg") != "1")
            return body({{"list", QJsonArray{}}, {"total", 2}});
        return body({{"list", QJsonArray{video("101", firstVideo, false), video("102", secondVideo, false)}}, {"total", 2}});
    }
    // The episode directory in the path is ignored: section 3 of "/hls/101-1/index.m3u8" is
    // "index.m3u8", which is read from m_hlsDir. A file that can't be opened gives a 404.
    FakeHttpServer::Reply media(const FakeHttpServer::Request &r) const
    {
        // /hls/<episode>/<file>: every episode is the same stream
        QFile f(m_hlsDir + QLatin1Char('/') + r.path.section(QLatin1Char('/'), 3));
        if (!f.open(QIODevice::ReadOnly))
            return FakeHttpServer::text("missing", 404);
        FakeHttpServer::Reply reply = FakeHttpServer::text(f.readAll());
        // Only the suffix decides the type: playlists get the HLS type and every other file is
        // served as an MPEG-TS segment.
        reply.contentType = r.path.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t";
        return reply;
    }

    QQuickItem *content() const { return m_startup->window()->contentItem(); }
    // Returns the first item named "name" whose text matches and which is shown, or nullptr, so
    // callers can poll it inside waitFor.
    QQuickItem *visibleText(const QString &text) const
    {
        for (QQuickItem *i : allNamed(content(), QStringLiteral("name")))
            if (i->property("text").toString() == text && shown(i))
                return i;
        return nullptr;
    }
    // A page counts only once its controller has loaded successfully and holds the requested
    // vodId, so waiting on this also waits for the detail request to finish.
    QQuickItem *detailPage(const QString &id) const
    {
        for (QQuickItem *page : allNamed(content(), QStringLiteral("videoDetailView"))) {
            auto *c = qobject_cast<VideoDetailController *>(page->property("controller").value<QObject *>());
            if (c && c->loadState() == LoadStateEnum::success && c->detailModel() && c->detailModel()->vodId == id)
                return page;
        }
        return nullptr;
    }
    static VideoDetailController *controllerOf(QQuickItem *page)
    {
        return qobject_cast<VideoDetailController *>(page->property("controller").value<QObject *>());
    }
    // Reads the engine's "path" property, which is the address it actually opened (direct or
    // through the proxy), or empty while no player adapter exists.
    static QString enginePath(VideoDetailController *c)
    {
        MediaKitPlayerAdapter *a = c->playerAdapter();
        return a ? a->videoController()->player()->propertyString(QStringLiteral("path")) : QString();
    }
    // From the first reported position on, the stream plays on for 2 more seconds.
    static bool advances(VideoDetailController *c)
    {
        // Two waits: first for any positive position, so a slow start is not counted, then for at
        // least 2 seconds more than that first reading, each within 30 seconds.
        if (!waitFor([&] { return c->playerAdapter() && c->playerAdapter()->position() > 0; }, 30000))
            return false;
        const double first = c->playerAdapter()->position();
        return waitFor([&] { return c->playerAdapter()->position() >= first + 2; }, 30000);
    }
    // Returns nullptr at whichever step times out. The result of the final busy wait is not
    // checked, so the page is returned even if the transition outlasts 3 seconds.
    QQuickItem *openFromGrid(const QString &name, const QString &id)
    {
        if (!waitFor([&] { return visibleText(name); }, 20000))
            return nullptr;
        // the tap lands on the card around the name
        if (!click(visibleText(name)))
            return nullptr;
        if (!waitFor([&] { return detailPage(id); }, 15000))
            return nullptr;
        QQuickItem *page = detailPage(id);
        // the push transition has ended
        waitFor([&] { return !named(content(), QStringLiteral("navigator"))->property("busy").toBool(); }, 3000);
        return page;
    }
    // Filters recorded media requests by episode directory and suffix. For example, ("102-2",
    // ".ts") keeps every segment request under "/hls/102-2/".
    QList<FakeHttpServer::Request> mediaRequests(const QString &episode, const QString &suffix) const
    {
        QList<FakeHttpServer::Request> out;
        for (const auto &r : m_media.requests())
            if (r.path.startsWith(QStringLiteral("/hls/") + episode + QLatin1Char('/')) && r.path.endsWith(suffix))
                out.append(r);
        return out;
    }

private Q_SLOTS:
    // Order matters. The stream and servers come first, so their addresses can go into the stored
    // source. The environment and storage are seeded before AppStartup, so start-up reads this
    // source and these settings.
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (scripts/test-env.sh)");
        QVERIFY(m_home.isValid());
        m_hlsDir = m_home.path() + QStringLiteral("/hls");
        // An empty result from makeHls means no stream was written.
        QVERIFY(!PlayerFixtures::makeHls(m_hlsDir, 20).isEmpty());
        QVERIFY(m_api.listen());
        QVERIFY(m_media.listen());
        m_api.route("/api.php/provide/vod", [this](const FakeHttpServer::Request &r) { return catalogue(r); });
        m_media.routePrefix("/hls/", [this](const FakeHttpServer::Request &r) { return media(r); });

        // a temporary home
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            qputenv(name, (m_home.path() + QLatin1Char('/') + QString::fromLatin1(name).toLower()).toUtf8());
        // The loop above pointed HOME at a lowercased subdirectory; HOME itself is reset here to
        // the temporary directory.
        qputenv("HOME", m_home.path().toUtf8());
        const QString documents = m_home.path() + QStringLiteral("/Documents");

        // a returning user whose one source is the local site
        Config::documentsPath = documents;
        // The documents directory must exist before the stores below write into it.
        QDir().mkpath(documents);
        VideoHostSourceRealm source(m_api.url("/api.php/provide/vod"), QStringLiteral("本地测试源"));
        source.userAgent = QString::fromLatin1(userAgent);
        // The store is opened on Config::documentsPath, which is why the path is set first.
        QVERIFY(RealmVideoHostSource().addList({source}).ok());
        SettingRealm setting = SettingModel::defaultSetting();
        setting.currentSource = source;
        setting.isTV = false;
        // The filter is off, so the first test plays the episode address directly; the second test
        // turns it on.
        setting.isFilterAd = false;
        // With the stored version equal to the build's and isTV set, start-up treats this as an
        // earlier install rather than a first start.
        setting.currentVersion = QStringLiteral(VORNA_VERSION);
        QVERIFY(RealmSetting().updateSetting(setting).ok());

        m_startup = std::make_unique<AppStartup>();
        AppStartup::Options options;
        options.documentsPath = documents;
        // the proxy and the input page on the loopback address, on free ports
        options.serve.bindAddress = QHostAddress(QHostAddress::LocalHost);
        options.serve.adPort = 0;
        options.serve.inputPort = 0;
        // start() reports failure as a message, so an empty string is success.
        QCOMPARE(m_startup->start(options), QString());
        QVERIFY(m_startup->window());
        QVERIFY(QTest::qWaitForWindowExposed(m_startup->window()));
    }
    // finish() runs only if start-up got as far as creating m_startup, and before the object is
    // destroyed.
    void cleanupTestCase()
    {
        if (m_startup)
            m_startup->finish();
        m_startup.reset();
    }

    // Path: the grid card opens the detail page, the detail rows and buttons are checked, the play
    // button starts episode 1 directly, and back returns to the grid.
    void gridToDetailToPlaying()
    {
        QQuickItem *page = openFromGrid(firstVideo, "101");
        QVERIFY2(page, qPrintable(QStringLiteral("catalogue requests: %1").arg(m_api.requests().size())));
        VideoDetailController *c = controllerOf(page);

        // lines, episodes and the information rows
        QCOMPARE(c->lines().lines.size(), 1);
        // One play line holding the two episodes from video(..., true).
        QCOMPARE(c->lines().lines.constFirst().size(), 2);
        QVERIFY(waitFor([&] { return named(page, "episodeButton"); }, 5000));
        QCOMPARE(named(page, "sourceButton")->property("text").toString(), QStringLiteral("本地测试源"));
        QCOMPARE(named(page, "episodeButton")->property("text").toString(), QStringLiteral("第1集"));
        const QStringList texts = textsOf(page);
        for (const char *t : {"导演：", "导演甲", "演员：", "演员乙,演员丙", "地区：", "大陆", "年份：", "2024"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);

        // the play button starts the first episode straight from its address
        QVERIFY(click(named(page, "playButton")));
        QVERIFY(waitFor([&] { return c->isPlayerShown(); }, 10000));
        QVERIFY(named(page, "detailPlayer"));
        QVERIFY2(advances(c), qPrintable(enginePath(c)));
        // With the filter off, the engine opens the catalogue's own address unchanged.
        QCOMPARE(enginePath(c), episodeUrl("101", 1));
        const auto playlist = mediaRequests("101-1", ".m3u8");
        QVERIFY(!playlist.isEmpty());
        // The direct fetch carries the source's User-Agent.
        QCOMPARE(playlist.constFirst().header("User-Agent"), userAgent);

        // Closing the detail page and waiting out the pop transition leaves the grid ready for the
        // next test's openFromGrid.
        QVERIFY(click(named(page, "backButton")));
        QVERIFY(waitFor([&] { return allNamed(content(), "videoDetailView").isEmpty(); }, 5000));
        QVERIFY(waitFor([&] { return !named(content(), QStringLiteral("navigator"))->property("busy").toBool(); }, 3000));
    }

    void filteredEpisodeComesThroughTheProxy()
    {
        SettingChanges changes;
        changes.isFilterAd = true;
        // The change is applied to the running application, and SettingValue() reads it back at
        // once.
        SettingController::updateSetting(changes);
        QVERIFY(SettingValue().isFilterAd);

        QQuickItem *page = openFromGrid(secondVideo, "102");
        QVERIFY(page);
        VideoDetailController *c = controllerOf(page);

        // the second episode, chosen on the episode sheet
        QVERIFY(waitFor([&] { return named(page, "episodeButton"); }, 5000));
        QVERIFY(click(named(page, "episodeButton")));
        QVERIFY(waitFor([&] { return named(content(), "episodeCell_1"); }, 5000));
        // A fixed wait: the cell exists before the sheet has finished rising, and an earlier tap
        // could miss it.
        QTest::qWait(300); // the sheet has risen
        QCOMPARE(named(content(), "episodeCell_1")->property("text").toString(), QStringLiteral("第2集"));
        QVERIFY(click(named(content(), "episodeCell_1")));
        // The episode sheet's list disappearing means the sheet has closed.
        QVERIFY(waitFor([&] { return !named(content(), "videoListView"); }, 5000));
        // Episodes are counted from zero, so 1 is the second episode.
        QCOMPARE(c->episodeIndex(), 1);
        QVERIFY(waitFor([&] { return c->isPlayerShown(); }, 10000));
        QVERIFY2(advances(c), qPrintable(enginePath(c)));

        // the engine reads the proxy's address; the proxy fetched the playlist
        LocalServe *serve = m_startup->localServe();
        QVERIFY(serve->isAdRunning());
        QVERIFY(serve->adLocalServeUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
        // The engine path is the proxy's base URL, then LocalServe::marker, then the untouched
        // episode address.
        QCOMPARE(enginePath(c), serve->adLocalServeUrl() + LocalServe::marker + episodeUrl("102", 2));
        const auto playlist = mediaRequests("102-2", ".m3u8");
        QVERIFY(!playlist.isEmpty());
        // Every playlist request came from the proxy, not the engine, so none of them carries the
        // source's User-Agent.
        for (const auto &r : playlist)
            QVERIFY2(r.header("User-Agent") != userAgent, r.header("User-Agent").constData());
        // the rewritten playlist names the segments by their full address: the engine fetches them itself
        const auto segments = mediaRequests("102-2", ".ts");
        QVERIFY(!segments.isEmpty());
        // Segments are fetched by the engine, which still sends the source's User-Agent.
        QCOMPARE(segments.constFirst().header("User-Agent"), userAgent);
    }
};

// beforeApplication runs before the application object exists and afterApplication after it. The
// test object is built last, so its fake servers and temporary home live inside the running
// application.
int main(int argc, char *argv[])
{
    AppStartup::beforeApplication();
    VornaApplication app(argc, argv);
    AppStartup::afterApplication(QStringLiteral(VORNA_VERSION));
    DetailApp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "detail_app_test.moc"
