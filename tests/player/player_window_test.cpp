/*
 * Drives one player through a fixed sequence of slots that share the adapter, the surface pointer
 * and the counters. Each slot starts where the previous one left the surface: embedded, then full
 * screen, then the settings sheet, then embedded again. initTestCase serves a 90 s red-over-blue
 * HLS stream from a fake local HTTP server and pushes a test page that holds the adapter. After
 * every move the test checks that the same surface item is reused, that playback advances and the
 * two colours show, and that no render-context loss was counted.
 */
#include "app_window.h"
#include "base/navigation.h"
#include "base/toast.h"
#include "player/media_kit_player_adapter.h"
#include "player/mpv_player.h"
#include "player/player_config.h"
#include "player/video_controller.h"
#include "player_fixtures.h"
#include "storage/play_progress.h"
#include "storage/setting_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "vorna_qml_plugins.h"

using TestSupport::waitFor;

// The player inside the application window: a page of the real navigator embeds
// a surface with its overlay; the overlay opens the full-screen page and the
// settings sheet of the real overlay layer. Steps run in order on one player.
class PlayerWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void embeddedSurfacePlaysWithTheOverlay();
    void fullScreenPageKeepsTheSurfacePlaying();
    void settingsSheetChangesFitAndSkipLength();
    void leavingFullScreenRestoresTheEmbeddedView();
    void cleanupTestCase();

private:
    // The tests treat a null result as that page not being on screen, for example the embedded
    // player while full screen is open.
    QQuickItem *embedded() const { return m_app.visible(QStringLiteral("embeddedPlayer")); }
    QQuickItem *fullScreenPage() const { return m_app.visible(QStringLiteral("playerFullScreenPage")); }
    static QQuickItem *child(QQuickItem *scope, const QString &name);
    static QObject *controlsOf(QQuickItem *overlay) { return overlay->property("controls").value<QObject *>(); }
    // Taps the surface (away from the bars and buttons) until the bars have faded in.
    bool showControls(QQuickItem *overlay);
    bool advances(double seconds, int timeoutMs = 10000);
    bool showsPicture(QQuickItem *within);
    QString engineProperty(const char *name) const
    {
        // Reads an engine property as text, so the tests can compare option values such as
        // keepaspect and panscan.
        return m_adapter->engine()->propertyString(QString::fromLatin1(name));
    }

    AppWindow m_app;
    QTemporaryDir m_dir;
    FakeHttpServer m_media;
    std::unique_ptr<PlayerConfig> m_config;
    std::unique_ptr<MediaKitPlayerAdapter> m_adapter;
    // A QPointer, so a deleted surface reads as null instead of dangling. It is stored once
    // playback starts and compared after each move.
    QPointer<QQuickItem> m_surface;
    // Incremented whenever renderReady turns false, across all slots.
    int m_contextLosses = 0;
    QStringList m_toasts;
};

// Depth-first pre-order search of the items below scope, returning the first one whose objectName
// matches. scope itself is not checked, and a null scope or no match gives null.
QQuickItem *PlayerWindowTest::child(QQuickItem *scope, const QString &name)
{
    if (!scope)
        return nullptr;
    for (QQuickItem *c : scope->childItems()) {
        if (c->objectName() == name)
            return c;
        if (QQuickItem *found = child(c, name))
            return found;
    }
    return nullptr;
}

bool PlayerWindowTest::showControls(QQuickItem *overlay)
{
    QObject *st = controlsOf(overlay);
    // Taps only while the controls state reports them hidden. The point at 30% across and 35% down
    // the gesture area stays clear of the bars.
    if (!st->property("showControls").toBool()) {
        QQuickItem *area = child(overlay, QStringLiteral("gestureArea"));
        m_app.click(area, QPointF(area->width() * 0.3, area->height() * 0.35));
    }
    QQuickItem *top = child(overlay, QStringLiteral("topBar"));
    QQuickItem *bottom = child(overlay, QStringLiteral("bottomBar"));
    // Requires both the state flag and full opacity of both bars, so later clicks on their buttons
    // land after the fade-in has finished.
    return waitFor([=] {
        return st->property("showControls").toBool() && top->opacity() >= 1.0 && bottom->opacity() >= 1.0;
    }, 3000);
}

bool PlayerWindowTest::advances(double seconds, int timeoutMs)
{
    // Takes the position at the call, so `seconds` means progress made afterwards while playing.
    // For example, starting from 3.2 it needs more than 4.2 for one second.
    const double from = m_adapter->position();
    return waitFor([&] { return m_adapter->playing() && m_adapter->position() > from + seconds; }, timeoutMs);
}

bool PlayerWindowTest::showsPicture(QQuickItem *within)
{
    QString seen;
    const bool ok = waitFor([&] {
        // The video rectangle inside the surface is recomputed on every poll from the current
        // video size, because the surface changes size as it moves between pages.
        const QRectF video = AppWindow::containedRect(m_surface, m_adapter->videoSize());
        // Also requires the surface to sit under `within`, so a picture drawn somewhere else does
        // not count.
        return m_surface->isVisible() && within->isAncestorOf(m_surface)
               && showsTwoColours(m_app.grab(), video, &seen);
    }, 10000);
    // On timeout, logs the last description the colour check gave.
    if (!ok)
        qWarning() << "picture seen:" << seen;
    return ok;
}

void PlayerWindowTest::initTestCase()
{
    // Ninety seconds leaves room for the later skip forward and the playback checks after it.
    const QString playlist = PlayerFixtures::makeTwoColourHls(m_dir.path() + QStringLiteral("/two"), 90);
    QVERIFY(!playlist.isEmpty());
    QVERIFY(m_media.listen());
    const QString root = QFileInfo(playlist).absolutePath();
    // Serves any request under /two/ from the playlist's directory by file name alone, so both the
    // playlist and its segments resolve. A missing file gives 404, and the content type follows
    // the extension.
    m_media.routePrefix(QStringLiteral("/two/"), [root](const FakeHttpServer::Request &r) {
        QFile f(root + QLatin1Char('/') + QFileInfo(r.path).fileName());
        if (!f.open(QIODevice::ReadOnly))
            return FakeHttpServer::text("missing", 404);
        FakeHttpServer::Reply reply;
        reply.contentType = r.path.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl" : "video/mp2t";
        reply.body = f.readAll();
        return reply;
    });
    QVERIFY(m_app.start());

    m_config = std::make_unique<PlayerConfig>();
    // The adapter is built on the config's video controller. Both live for the whole run and are
    // destroyed adapter first at cleanup.
    m_adapter = std::make_unique<MediaKitPlayerAdapter>(m_config->videoController());
    connect(m_config->videoController(), &VideoController::renderReadyChanged, this, [this] {
        if (!m_config->videoController()->renderReady())
            ++m_contextLosses;
    });
    // Records every toast so that the first playback step can require none.
    connect(Toast::instance(), &Toast::toastRequested, this, [this](const QString &text) { m_toasts << text; });
    QVariantMap props;
    props.insert(QStringLiteral("adapter"), QVariant::fromValue(static_cast<QObject *>(m_adapter.get())));
    // The test page receives the adapter as an initial property; a push result of 0 is treated as
    // failure.
    QVERIFY(FNavigation::push(QUrl::fromLocalFile(TestSupport::sourceDir() + QStringLiteral("/tests/player/PlayerTestPage.qml")),
                              props) != 0);
    QTRY_VERIFY(embedded());
}

void PlayerWindowTest::embeddedSurfacePlaysWithTheOverlay()
{
    PlayUrlModel model;
    // Plays over HTTP from the fake server rather than from a local path; the request check at the
    // end of this slot confirms that.
    model.url = m_media.url(QStringLiteral("/two/index.m3u8"));
    model.vodName = QStringLiteral("窗口测试");
    model.progressKey = QStringLiteral("窗口测试 第1集");
    m_adapter->play(model);
    // renderReady first, then playback past 0.5 s, so the surface exists before it is fetched and
    // stored.
    QVERIFY(waitFor([&] { return m_config->videoController()->renderReady(); }, 10000));
    QVERIFY(waitFor([&] { return m_adapter->playing() && m_adapter->position() > 0.5; }, 20000));
    m_surface = m_config->videoController()->surface();
    QVERIFY(m_surface);
    QVERIFY(embedded()->isAncestorOf(m_surface));

    QQuickItem *overlay = child(embedded(), QStringLiteral("playerControllView"));
    QVERIFY(overlay);
    QVERIFY(showControls(overlay));
    // The resolution text checked next reads 64 x 64 because the stream stacks two 64x32 halves.
    QTRY_VERIFY(child(overlay, QStringLiteral("bottomBar"))->isVisible());
    // the overlay reads the stream it drives
    QTRY_COMPARE(child(overlay, QStringLiteral("resolutionText"))->property("text").toString(), QStringLiteral("分辨率:64 x 64"));
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture(embedded()));
    // the stream came through the local server, and a good stream shows no error
    QVERIFY(!m_media.requestsTo(QStringLiteral("/two/index.m3u8")).isEmpty());
    QVERIFY2(m_toasts.isEmpty(), qPrintable(m_toasts.join(QLatin1Char('|'))));
}

void PlayerWindowTest::fullScreenPageKeepsTheSurfacePlaying()
{
    QQuickItem *overlay = child(embedded(), QStringLiteral("playerControllView"));
    QVERIFY(showControls(overlay));
    m_app.click(child(overlay, QStringLiteral("fullScreenButton")));
    QTRY_VERIFY(m_adapter->isFullscreen());
    QTRY_VERIFY(fullScreenPage());
    // the one surface moved into the page: same item, same render context
    QCOMPARE(m_config->videoController()->surface(), m_surface.data());
    // Reparenting may lag the page appearing, hence the retries until the surface sits under the
    // full-screen page and the embedded page has gone.
    QTRY_VERIFY(fullScreenPage()->isAncestorOf(m_surface));
    QTRY_VERIFY(!embedded());
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture(fullScreenPage()));
    QCOMPARE(m_contextLosses, 0);
}

void PlayerWindowTest::settingsSheetChangesFitAndSkipLength()
{
    QQuickItem *overlay = child(fullScreenPage(), QStringLiteral("playerControllView"));
    QVERIFY(overlay);
    QVERIFY(showControls(overlay));
    m_app.click(child(overlay, QStringLiteral("settingsButton")));
    QTRY_VERIFY(m_app.visible(QStringLiteral("playerControllSettingView")));
    QQuickItem *sheet = m_app.visible(QStringLiteral("playerControllSettingView"));

    // the fit goes to the full-screen picture at once
    QQuickItem *fit = child(sheet, QStringLiteral("fitButton"));
    // Each click advances the fit: from the default to Cover, where panscan is 1.0, then to Fill,
    // where keepaspect is no and panscan is 0.
    QCOMPARE(fit->property("text").toString(), QStringLiteral("画面:默认"));
    m_app.click(fit);
    QTRY_COMPARE(m_adapter->fit(), int(VideoController::Cover));
    QCOMPARE(engineProperty("panscan").toDouble(), 1.0);
    QCOMPARE(fit->property("text").toString(), QStringLiteral("画面:铺满"));
    m_app.click(fit);
    QTRY_COMPARE(m_adapter->fit(), int(VideoController::Fill));
    QCOMPARE(engineProperty("keepaspect"), QStringLiteral("no"));
    QCOMPARE(engineProperty("panscan").toDouble(), 0.0);
    QCOMPARE(fit->property("text").toString(), QStringLiteral("画面:拉伸"));

    // the skip length: turn the wheel by hand and confirm
    QQuickItem *length = child(sheet, QStringLiteral("skipLengthButton"));
    QCOMPARE(length->property("text").toString(), QStringLiteral("快进快退:10s"));
    m_app.click(length);
    QQuickItem *wheel = child(sheet, QStringLiteral("secondsWheel"));
    QTRY_VERIFY(wheel->isVisible() && wheel->height() > 100);
    // The wheel starts at index 10, matching the 10 s skip length shown on the button.
    QCOMPARE(wheel->property("currentIndex").toInt(), 10);
    QTest::qWait(300);
    const QPointF middle(wheel->width() / 2, wheel->height() / 2);
    // Drags upward by 3 × 44 px in 24 steps. Only a move past index 10 is required, not an exact
    // index.
    m_app.drag(wheel, middle, QPointF(0, -3 * 44), 24);
    QTRY_VERIFY(!wheel->property("moving").toBool());
    const int chosen = wheel->property("currentIndex").toInt();
    QVERIFY2(chosen > 10, qPrintable(QString::number(chosen)));
    m_app.click(child(sheet, QStringLiteral("confirmButton")));
    QTRY_VERIFY(!m_app.visible(QStringLiteral("playerControllSettingView")));
    // Confirming stores the chosen index as fastForwardTime, so the index and the number of
    // seconds are the same value.
    QCOMPARE(int(SettingController::instance()->playerConfig().fastForwardTime), chosen);

    // the overlay's skip buttons now jump by the chosen length
    QVERIFY(showControls(overlay));
    QQuickItem *forward = child(overlay, QStringLiteral("skipForwardButton"));
    QTRY_VERIFY(forward->isVisible());
    QCOMPARE(forward->property("text").toString(), QString::number(chosen) + QStringLiteral("s \u00bb"));
    // Worked case: a position of 12.7 gives from = 12. With chosen = 13, the seek must reach at
    // least 24.5 and stay below 29.
    const int from = int(m_adapter->position());
    m_app.click(forward);
    QVERIFY2(waitFor([&] { return !m_adapter->isSeeking() && m_adapter->position() >= from + chosen - 0.5; }, 10000),
             qPrintable(QStringLiteral("%1 -> %2").arg(from).arg(m_adapter->position())));
    QVERIFY(m_adapter->position() < from + chosen + 4);
    // Playback must keep going after the seek.
    QVERIFY(advances(0.5));
}

void PlayerWindowTest::leavingFullScreenRestoresTheEmbeddedView()
{
    QQuickItem *overlay = child(fullScreenPage(), QStringLiteral("playerControllView"));
    QVERIFY(showControls(overlay));
    m_app.click(child(overlay, QStringLiteral("fullScreenButton")));
    QTRY_VERIFY(!m_adapter->isFullscreen());
    QTRY_VERIFY(!fullScreenPage());
    QTRY_VERIFY(embedded());
    QCOMPARE(m_config->videoController()->surface(), m_surface.data());
    QTRY_VERIFY(embedded()->isAncestorOf(m_surface));
    // After coming back, the surface again fills its parent.
    QCOMPARE(m_surface->size(), m_surface->parentItem()->size());
    // the embedded surface is contained again; the chosen fit stays with the adapter
    QCOMPARE(engineProperty("keepaspect"), QStringLiteral("yes"));
    QCOMPARE(engineProperty("panscan").toDouble(), 0.0);
    QCOMPARE(m_adapter->fit(), int(VideoController::Fill));
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture(embedded()));
    QCOMPARE(m_contextLosses, 0);
}

void PlayerWindowTest::cleanupTestCase()
{
    // Pops the test page and waits for the embedded player to leave. Only then are the adapter and
    // the config destroyed, adapter first because it was built on the config's controller, and the
    // progress store shuts down last.
    FNavigation::pop();
    waitFor([this] { return !embedded(); }, 3000);
    QTest::qWait(400);
    m_adapter.reset();
    m_config.reset();
    RealmVideoPlayProgress::shutdown();
}

int main(int argc, char **argv)
{
    // Same setup as the surface test: the OpenGL choice before the application exists, the C
    // numeric locale after it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    PlayerWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "player_window_test.moc"
