/*
 * Runs MediaKitPlayerAdapter against a local FakeHttpServer that serves a generated 240-second HLS
 * stream, then reads the results back from RecordingEnvironment: toasts, logs, saved positions,
 * skip sections and proxy settings. initTestCase builds the files and routes once for the whole
 * run. init creates a fresh environment, config, adapter and EpisodeCounter before each test, and
 * cleanup releases and destroys them. Playback is asynchronous, so most checks poll with waitFor,
 * bounded by a timeout, instead of asserting right away.
 */
#include "fake_http_server.h"
#include "player/float_video_state.h"
#include "player/media_kit_player_adapter.h"
#include "player/mpv_player.h"
#include "player/player_config.h"
#include "player_fixtures.h"
#include "storage/play_progress.h"
#include "storage/skip_time_section.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

using TestSupport::waitFor;

// Stands in for the detail page's controller.
class EpisodeCounter : public QObject
{
    Q_OBJECT
public:
    // Counts playNext calls. Q_INVOKABLE makes the method callable by name through Qt's
    // meta-object system, and the adapter receives this object as its third constructor argument.
    int next = 0;
    Q_INVOKABLE void playNext() { ++next; }
};

class PlayerAdapterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void headersReachPlaylistAndSegments();
    void forbiddenShowsRegionMessage();
    void errorMessage_data();
    void errorMessage();
    void resumesSavedPosition();
    void saveRules();
    void liveIsNeverSaved();
    void skipSectionJumpsOnce();
    void outroPlaysNextOnce();
    void backwardJumpGuard_data();
    void backwardJumpGuard();
    void filterDecidedWhenOpening();
    void defaultEnvironmentUsesTheStores();
    void floatPlaysOnceAfterASecond_data();
    void floatPlaysOnceAfterASecond();

private:
    PlayUrlModel model(const QString &path, const QString &key = {}, const QString &vod = {}) const;
    // Polls until the adapter position reaches atLeast seconds. It gives up after ms milliseconds,
    // 20 s by default.
    bool waitPosition(double atLeast, int ms = 20000)
    {
        return waitFor([&] { return m_adapter->position() >= atLeast; }, ms);
    }
    FakeHttpServer::Reply serveFile(const QString &name) const;

    // The temporary folder holds the generated stream for the whole run, with m_hlsDir as its hls
    // subfolder.
    QTemporaryDir m_dir;
    QString m_hlsDir;
    FakeHttpServer m_server;
    // These objects are rebuilt in init and reset in cleanup, so no test sees another test's
    // player or environment.
    std::unique_ptr<RecordingEnvironment> m_env;
    std::unique_ptr<PlayerConfig> m_config;
    std::unique_ptr<MediaKitPlayerAdapter> m_adapter;
    std::unique_ptr<EpisodeCounter> m_detail;
};

// Looks up only the file name in m_hlsDir and answers 404 when the file is missing. .m3u8 files
// get the HLS playlist type, and every other file gets the MPEG-TS type.
FakeHttpServer::Reply PlayerAdapterTest::serveFile(const QString &name) const
{
    QFile f(m_hlsDir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return FakeHttpServer::text("missing", 404);
    FakeHttpServer::Reply r;
    r.body = f.readAll();
    r.contentType = name.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl" : "video/mp2t";
    return r;
}

void PlayerAdapterTest::initTestCase()
{
    // Numeric locale "C" is set before any player exists, so decimal values are read and written
    // with '.'.
    std::setlocale(LC_NUMERIC, "C");
    m_hlsDir = m_dir.path() + QStringLiteral("/hls");
    // makeHls returns the playlist path, or an empty string on failure.
    QVERIFY(!PlayerFixtures::makeHls(m_hlsDir, 240).isEmpty());
    QVERIFY(m_server.listen());
    // Requests are routed by file name only, so /hls/x and /proxy/.../x serve the same file.
    // Requests that went through the proxy can still be told apart by path.
    auto byName = [this](const FakeHttpServer::Request &r) { return serveFile(QFileInfo(r.path).fileName()); };
    m_server.routePrefix(QStringLiteral("/hls/"), byName);
    m_server.routePrefix(QStringLiteral("/proxy/"), byName);
    // A fixed 403 reply for the region-message test.
    m_server.route(QStringLiteral("/forbidden.m3u8"), FakeHttpServer::text("no", 403));
}

void PlayerAdapterTest::init()
{
    m_env = std::make_unique<RecordingEnvironment>();
    m_config = std::make_unique<PlayerConfig>(true);
    // Failing here stops each test early when the underlying player could not be created.
    QVERIFY(m_config->player()->isValid());
    m_detail = std::make_unique<EpisodeCounter>();
    m_adapter = std::make_unique<MediaKitPlayerAdapter>(m_config->videoController(), nullptr, m_detail.get());
    // Clearing the log means request checks see only this test's traffic.
    m_server.clearRequests();
}

void PlayerAdapterTest::cleanup()
{
    // The adapter is released and destroyed before the config, counter and environment it was
    // given.
    m_adapter->release();
    m_adapter.reset();
    m_config.reset();
    m_detail.reset();
    m_env.reset();
}

// Ad filtering and live mode default to off, and tests that need them switch them on.
PlayUrlModel PlayerAdapterTest::model(const QString &path, const QString &key, const QString &vod) const
{
    PlayUrlModel m;
    m.url = m_server.url(path);
    m.vodName = vod;
    m.progressKey = key;
    m.canFilterAd = false;
    m.isLive = false;
    return m;
}

void PlayerAdapterTest::headersReachPlaylistAndSegments()
{
    PlayUrlModel m = model(QStringLiteral("/hls/index.m3u8"));
    m.headers = {{QStringLiteral("Referer"), QStringLiteral("http://example.invalid/page")},
                 {QStringLiteral("X-Play-Token"), QStringLiteral("t-42")}};
    m_adapter->play(m);
    // A request for seg001.ts shows that playback got past the playlist. At least three requests
    // are then expected, and every one must carry both headers.
    QVERIFY(waitFor([&] { return !m_server.requestsTo(QStringLiteral("/hls/seg001.ts")).isEmpty(); }, 20000));
    const auto requests = m_server.requests();
    QVERIFY(requests.size() >= 3);
    for (const auto &r : requests) {
        QCOMPARE(r.header("X-Play-Token"), QByteArray("t-42"));
        QCOMPARE(r.header("Referer"), QByteArray("http://example.invalid/page"));
    }
}

void PlayerAdapterTest::forbiddenShowsRegionMessage()
{
    m_adapter->play(model(QStringLiteral("/forbidden.m3u8")));
    const QString message = QStringLiteral("当前源禁止您网络所在的地区访问，请换源～");
    // The 403 must produce the region toast and a log line starting with the error prefix. On
    // failure, the logs are printed.
    QVERIFY2(waitFor([&] { return m_env->toasts.contains(message); }, 15000), qPrintable(m_env->logs.join(" | ")));
    QVERIFY(std::any_of(m_env->logs.cbegin(), m_env->logs.cend(),
                        [](const QString &l) { return l.startsWith(QStringLiteral("播放出错|")); }));
}

void PlayerAdapterTest::errorMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("expected");
    const QString region = QStringLiteral("当前源禁止您网络所在的地区访问，请换源～");
    const QString filtered = QStringLiteral("过滤模式，视频连接失败，请换源 或 使用浏览器播放检查是否可用～");
    const QString failed = QStringLiteral("视频连接失败，请换源 或 使用浏览器播放检查是否可用～");
    // 403 wins over the local proxy marker path. An empty expected string means the error is
    // suppressed: read noise, time-outs, decoding errors and any local-file error produce no
    // message.
    QTest::newRow("403 beats the proxy marker") << "HTTP error 403 at http://127.0.0.1:7777/vornaVideoApp/x" << false << region;
    QTest::newRow("proxy marker") << "Failed to open http://127.0.0.1:7777/vornaVideoApp/x" << false << filtered;
    QTest::newRow("failed to open") << "Failed to open http://a/b.m3u8." << false << failed;
    QTest::newRow("other text unchanged") << "Unrecognized file format." << false << "Unrecognized file format.";
    QTest::newRow("read noise") << "ffurl_read returned 0xdfb9b0bb" << false << "";
    QTest::newRow("time-out") << "Operation timed out" << false << "";
    QTest::newRow("decoding") << "Error decoding frame" << false << "";
    QTest::newRow("local file") << "Failed to open /tmp/x.mp4" << true << "";
}

void PlayerAdapterTest::errorMessage()
{
    QFETCH(QString, text);
    QFETCH(bool, local);
    QFETCH(QString, expected);
    QCOMPARE(MediaKitPlayerAdapter::errorMessage(text, local), expected);
}

void PlayerAdapterTest::resumesSavedPosition()
{
    // The saved 30 s is read under the progress key. suppressSave is set right after play, so the
    // starting position cannot overwrite the saved value while the jump is pending.
    m_env->saved[QStringLiteral("ep-resume")] = 30;
    m_adapter->play(model(QStringLiteral("/hls/index.m3u8"), QStringLiteral("ep-resume")));
    QVERIFY(m_adapter->suppressSave());
    QVERIFY(waitPosition(30));
    QVERIFY(m_env->toasts.contains(QStringLiteral("即将跳转到上次播放位置...")));
    QVERIFY(waitFor([&] { return !m_adapter->isSeeking() && !m_adapter->buffering(); }, 10000));
    // Saving resumes only after seeking and buffering have both settled.
    QVERIFY(!m_adapter->suppressSave());
}

void PlayerAdapterTest::saveRules()
{
    const QString key = QStringLiteral("ep-save");
    bool savedTooEarly = false;
    // Flags any stored value seen while the position is still under 3 s.
    connect(m_adapter.get(), &MediaKitPlayerAdapter::positionChanged, this, [&] {
        if (m_adapter->position() < 3 && m_env->saved.contains(key))
            savedTooEarly = true;
    });
    m_adapter->play(model(QStringLiteral("/hls/index.m3u8"), key));
    QVERIFY(waitPosition(3.5));
    QVERIFY(!savedTooEarly);
    QVERIFY(waitFor([&] { return m_env->saved.value(key) >= 1; }));

    // 240 s long: only the first 60 s may be saved
    m_adapter->seek(40);
    // After the seek to 40 s, a value of at least 38 gets stored.
    QVERIFY(waitFor([&] { return m_env->saved.value(key) >= 38; }, 15000));
    QVERIFY(waitFor([&] { return !m_adapter->isSeeking(); }, 10000));
    m_adapter->seek(150);
    QVERIFY(waitPosition(152));
    QVERIFY(waitFor([&] { return !m_adapter->isSeeking(); }, 10000));
    // After the seek to 150 s nothing new may be stored, yet the earlier 38+ value must remain.
    QVERIFY2(m_env->saved.value(key) < 60, qPrintable(QString::number(m_env->saved.value(key))));
    QVERIFY(m_env->saved.value(key) >= 38);
}

void PlayerAdapterTest::liveIsNeverSaved()
{
    PlayUrlModel m = model(QStringLiteral("/hls/index.m3u8"), QStringLiteral("live-key"));
    m.isLive = true;
    m_adapter->play(m);
    QVERIFY(waitPosition(5));
    // saveCount counts every save call, and live playback must make none in 5 s.
    QCOMPARE(m_env->saveCount, 0);
}

void PlayerAdapterTest::skipSectionJumpsOnce()
{
    // One section from 3 to 20 s. The lambda flags playback seen between 4.5 and 19.5 s while no
    // seek is running; the margins allow for the jump starting and landing.
    m_env->sectionsByName[QStringLiteral("show")] = {{3, 20}};
    bool playedInside = false;
    connect(m_adapter.get(), &MediaKitPlayerAdapter::positionChanged, this, [&] {
        const double p = m_adapter->position();
        if (p >= 4.5 && p < 19.5 && !m_adapter->isSeeking())
            playedInside = true;
    });
    m_adapter->play(model(QStringLiteral("/hls/index.m3u8"), {}, QStringLiteral("show")));
    QVERIFY(waitPosition(20));
    QVERIFY(!playedInside);
    QCOMPARE(m_env->toasts.count(QStringLiteral("跳过片段中")), 1);
    // The skip is used once and its section is removed from the adapter.
    QVERIFY(m_adapter->sections().isEmpty());
    QVERIFY(waitFor([&] { return !m_adapter->isSeeking(); }, 10000));

    // a later pass plays through
    m_adapter->seek(4);
    QVERIFY(waitFor([&] { return !m_adapter->isSeeking(); }, 10000));
    QVERIFY(waitPosition(6));
    QVERIFY(m_adapter->position() < 19);
    QCOMPARE(m_env->toasts.count(QStringLiteral("跳过片段中")), 1);
}

void PlayerAdapterTest::outroPlaysNextOnce()
{
    // 240 s with a 236 s outro: the outro starts at 4 s
    m_env->sectionsByName[QStringLiteral("series")] = {{MediaKitPlayerAdapter::kOutroMarker, 236}};
    m_adapter->play(model(QStringLiteral("/hls/index.m3u8"), {}, QStringLiteral("series")));
    // At 2 s the outro has not started, so playNext must not have run yet.
    QVERIFY(waitPosition(2));
    QCOMPARE(m_detail->next, 0);
    QVERIFY(waitFor([&] { return m_detail->next == 1; }, 10000));
    QVERIFY(m_adapter->position() >= 4);
    QVERIFY(waitPosition(6));
    // playNext runs exactly once even though playback continues past the outro start.
    QCOMPARE(m_detail->next, 1);
    QCOMPARE(m_env->toasts.count(QStringLiteral("跳过片尾，播放下一集")), 1);
}

void PlayerAdapterTest::backwardJumpGuard_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("episode") << false;
    QTest::newRow("live channel") << true;
}

void PlayerAdapterTest::backwardJumpGuard()
{
    QFETCH(bool, live);
    PlayUrlModel m = model(QStringLiteral("/hls/index.m3u8"));
    m.isLive = live;
    m_adapter->play(m);
    QVERIFY(waitPosition(6));
    // a jump back that the adapter did not ask for
    m_config->player()->command({QStringLiteral("seek"), QStringLiteral("1"), QStringLiteral("absolute")});
    QVERIFY(waitFor([&] { return m_adapter->position() < 5; }, 5000));
    // The adapter gets 1.5 s to react. An episode must be back at 6 s or later, while a live
    // channel stays where the jump put it.
    QTest::qWait(1500);
    if (live)
        QVERIFY2(m_adapter->position() < 5, qPrintable(QString::number(m_adapter->position())));
    else
        QVERIFY2(m_adapter->position() >= 6, qPrintable(QString::number(m_adapter->position())));
}

void PlayerAdapterTest::filterDecidedWhenOpening()
{
    m_env->proxyPrefix = m_server.url(QStringLiteral("/proxy/"));
    PlayUrlModel a = model(QStringLiteral("/hls/index.m3u8"));
    a.canFilterAd = true;
    PlayUrlModel b = model(QStringLiteral("/hls/index.m3u8?other=1"));
    b.canFilterAd = true;
    // True if any request path went through the /proxy/ prefix.
    auto proxied = [&] {
        const auto all = m_server.requests();
        return std::any_of(all.cbegin(), all.cend(), [](const auto &r) { return r.path.startsWith(QLatin1String("/proxy/")); });
    };

    // With the filter off, two opens, including a distinct URL with a query, fetch the playlist
    // directly at least twice and never through the proxy.
    m_env->filterAd = false;
    m_adapter->play(a);
    QVERIFY(waitPosition(0.5));
    m_adapter->play(b);
    QVERIFY(waitFor([&] { return m_server.requestsTo(QStringLiteral("/hls/index.m3u8")).size() >= 2; }));
    QVERIFY(!proxied());

    // The filter setting is read at each open, so the next play of a switches to the proxy.
    m_env->filterAd = true;
    m_adapter->play(a);
    QVERIFY(waitFor(proxied, 10000));
    // The caller's model keeps canFilterAd set after play.
    QVERIFY(a.canFilterAd);
}

void PlayerAdapterTest::defaultEnvironmentUsesTheStores()
{
    TestSupport::TempDocuments documents;
    // Passing nullptr installs the default environment backed by the stores. It must return
    // nothing for an unknown key and return exactly what was saved.
    PlayerEnvironment::install(nullptr);
    PlayerEnvironment *stores = PlayerEnvironment::current();
    QVERIFY(!stores->savedSeconds(QStringLiteral("ep")).has_value());
    stores->saveSeconds(QStringLiteral("ep"), 598);
    QCOMPARE(stores->savedSeconds(QStringLiteral("ep")), std::optional<int>(598));
    // Sections added through the section store, outro marker pair included, come back in the same
    // order.
    RealmVideoTimeSection().addSection(QStringLiteral("show"), {{30, 95}, {MediaKitPlayerAdapter::kOutroMarker, 120}});
    QCOMPARE(stores->sections(QStringLiteral("show")), (QList<QList<int>>{{30, 95}, {MediaKitPlayerAdapter::kOutroMarker, 120}}));
    RealmVideoPlayProgress::shutdown();
    // m_env is reinstalled so later tests record again.
    PlayerEnvironment::install(m_env.get());
}

void PlayerAdapterTest::floatPlaysOnceAfterASecond_data()
{
    QTest::addColumn<bool>("removedFirst");
    QTest::newRow("kept") << false;
    QTest::newRow("removed before the second") << true;
}

void PlayerAdapterTest::floatPlaysOnceAfterASecond()
{
    QFETCH(bool, removedFirst);
    const QString path = QStringLiteral("/hls/index.m3u8");
    // Allocated with new so the test can delete it before or after the scheduled play.
    auto *floating = new FloatVideoState(true);
    floating->setModel(model(path + QStringLiteral("?float=1")).toVariant());
    floating->start();
    QVERIFY(floating->playScheduled());
    if (removedFirst)
        delete floating;
    QTest::qWait(1600);
    // After 1.6 s the playlist is requested only if the state still exists. Deleting it first
    // cancels the scheduled play.
    QCOMPARE(m_server.requestsTo(path).isEmpty(), removedFirst);
    if (!removedFirst) {
        // a later model is not played
        floating->setModel(model(path + QStringLiteral("?float=2")).toVariant());
        // Play was scheduled only once, so the later model is not taken and the float=1 URL
        // remains.
        QCOMPARE(floating->model().value(QStringLiteral("url")).toString(), m_server.url(path + QStringLiteral("?float=1")));
        delete floating;
    }
}

QTEST_GUILESS_MAIN(PlayerAdapterTest)
#include "player_adapter_test.moc"
