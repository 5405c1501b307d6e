/*
 * Starts the real application window through AppWindow and plays a two-colour HLS playlist,
 * written to a temporary folder, in the home page's floating player. The slots run in order and
 * share m_adapter: the first sets the local video and reads the adapter from the view's property,
 * and the later ones drag the card, switch to full screen and back, then close it. Playback is
 * judged by the position advancing and by sampling a window grab for red above blue inside the
 * picture's rectangle. main fixes the graphics API and the numeric locale before the tests run.
 */
#include "../player/app_window.h"
#include "../player/player_fixtures.h"
#include "home/home_shell.h"
#include "player/media_kit_player_adapter.h"
#include "player/mpv_player.h"
#include "storage/play_progress.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

#include "vorna_qml_plugins.h"

using TestSupport::waitFor;

// The floating player of the home page, in the real application window: shown
// while the local video is set, dragged within the window while it plays, and
// gone with its engine once closed.
class TestHomeFloat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void localVideoShowsAndPlays();
    void dragMovesWithinTheWindowAndKeepsPlaying();
    void fullScreenTakesTheSurfaceAndGivesItBack();
    void closeClearsTheVideoAndReleasesTheEngine();
    void cleanupTestCase();

private:
    // Null while hidden, since visible returns the first visible item with that name or null.
    QQuickItem *floatView() const { return m_app.visible(QStringLiteral("floatVideoView")); }
    QQuickItem *card() const { return m_app.visible(QStringLiteral("floatCard")); }
    // True once the adapter plays and its position passes the starting position plus seconds,
    // within 10 seconds.
    bool advances(double seconds)
    {
        const double from = m_adapter->position();
        return waitFor([&] { return m_adapter->playing() && m_adapter->position() > from + seconds; }, 10000);
    }
    // Grabs repeatedly for up to 10 seconds, because a frame may not have reached the surface yet;
    // on failure it logs the two sampled colours.
    bool showsPicture()
    {
        QString seen;
        const bool ok = waitFor([&] {
            QQuickItem *surface = m_adapter->videoController()->surface();
            return surface && showsTwoColours(m_app.grab(), AppWindow::containedRect(surface, m_adapter->videoSize()), &seen);
        }, 10000);
        if (!ok)
            qWarning() << "picture seen:" << seen;
        return ok;
    }

    AppWindow m_app;
    QTemporaryDir m_dir;
    QString m_playlist;
    // A QPointer, so the close test can wait for the adapter to be deleted.
    QPointer<MediaKitPlayerAdapter> m_adapter;
};

void TestHomeFloat::initTestCase()
{
    m_playlist = PlayerFixtures::makeTwoColourHls(m_dir.path() + QStringLiteral("/download"), 60);
    // An empty path means the fixture could not write the playlist.
    QVERIFY(!m_playlist.isEmpty());
    QVERIFY(m_app.start());
    QTRY_VERIFY(m_app.visible(QStringLiteral("homePages")));
}

void TestHomeFloat::localVideoShowsAndPlays()
{
    QVERIFY(!floatView());
    // a finished download, as the download page hands it over
    PlayUrlModel model;
    // The URL is never the source of the picture: the playing path is checked against localPath
    // below.
    model.url = QStringLiteral("http://127.0.0.1:9/never-asked.m3u8");
    model.localPath = m_playlist;
    model.vodName = QStringLiteral("下载的视频");
    model.progressKey = QStringLiteral("下载的视频 第1集");
    HomeShell::instance()->setLocalVideo(model);
    QTRY_VERIFY(floatView());
    // The card starts at (0, 100) in the float view.
    QCOMPARE(card()->position(), QPointF(0, 100));
    m_adapter = floatView()->property("adapter").value<MediaKitPlayerAdapter *>();
    QVERIFY(m_adapter);
    // The first start gets 15 seconds, longer than the 10 seconds of advances.
    QVERIFY(waitFor([&] { return m_adapter->playing() && m_adapter->position() > 0.5; }, 15000));
    QCOMPARE(m_adapter->playUrlModel()->localPath, m_playlist);
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture());
}

void TestHomeFloat::dragMovesWithinTheWindowAndKeepsPlaying()
{
    QQuickItem *c = card();
    const QPointF grip(c->width() / 2, c->height() * 0.3); // on the picture, away from the buttons
    // a press on the picture belongs to the floating player, not to the page behind it
    QTest::mousePress(m_app.window(), Qt::LeftButton, {}, c->mapToScene(grip).toPoint());
    // Read while the button is still down, since the release ends the grab.
    QQuickItem *grabber = m_app.window()->mouseGrabberItem();
    QTest::mouseRelease(m_app.window(), Qt::LeftButton, {}, c->mapToScene(grip).toPoint());
    QVERIFY2(grabber && (grabber == c || c->isAncestorOf(grabber)), grabber ? grabber->metaObject()->className() : "none");
    QTest::qWait(300);
    QVERIFY(m_adapter->playing());
    // From (0, 100), a drag by (150, 60) should land at (150, 160); the 12 pixel slack allows for
    // the drag threshold.
    m_app.drag(c, grip, QPointF(150, 60));
    QTRY_VERIFY2(qAbs(c->x() - 150) <= 12 && qAbs(c->y() - 160) <= 12,
                 qPrintable(QStringLiteral("%1,%2").arg(c->x()).arg(c->y())));
    QVERIFY(advances(1.0));

    // the finger into the window's corners: the card stops at the edges, wholly inside
    const QSizeF room = floatView()->size();
    // One pixel inside the bottom-right corner of the window.
    const QPointF corner(m_app.window()->width() - 1, m_app.window()->height() - 1);
    m_app.drag(c, grip, corner - c->mapToScene(grip), 16);
    // The card is clamped to the room minus its own size.
    QTRY_COMPARE(c->position(), QPointF(room.width() - c->width(), room.height() - c->height()));
    QVERIFY(floatView()->mapRectToScene(QRectF(QPointF(), room)).contains(c->mapRectToScene(QRectF(QPointF(), c->size()))));
    // (QTest takes the point 0,0 for the window's centre)
    m_app.drag(c, grip, QPointF(1, 1) - c->mapToScene(grip), 16);
    // Dragged towards the top-left, the card is clamped at (0, 0).
    QTRY_COMPARE(c->position(), QPointF(0, 0));
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture());
}

void TestHomeFloat::fullScreenTakesTheSurfaceAndGivesItBack()
{
    // Kept in a QPointer so the later checks compare against the very same item.
    QPointer<QQuickItem> surface = m_adapter->videoController()->surface();
    m_app.click(m_app.visible(QStringLiteral("floatFullScreen")));
    QTRY_VERIFY(m_adapter->isFullscreen());
    QTRY_VERIFY(m_app.visible(QStringLiteral("playerFullScreenPage")));
    QQuickItem *page = m_app.visible(QStringLiteral("playerFullScreenPage"));
    // The same surface item is moved into the full-screen page.
    QTRY_VERIFY(page->isAncestorOf(surface));
    // the page carries the full overlay
    QVERIFY(m_app.visibleNamed(QStringLiteral("playerControllView")).size() == 1);
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture());

    // the back key leaves it; the same surface is in the card again and plays on
    QVERIFY(m_app.key(Qt::Key_Escape));
    QTRY_VERIFY(!m_adapter->isFullscreen());
    QTRY_VERIFY(!m_app.visible(QStringLiteral("playerFullScreenPage")));
    QCOMPARE(m_adapter->videoController()->surface(), surface.data());
    QTRY_VERIFY(card() && card()->isAncestorOf(surface));
    QVERIFY(advances(1.0));
    QVERIFY(showsPicture());
}

void TestHomeFloat::closeClearsTheVideoAndReleasesTheEngine()
{
    // A QPointer to the engine shows whether closing deletes it.
    QPointer<MpvPlayer> engine = m_adapter->engine();
    QVERIFY(engine);
    m_app.click(m_app.visible(QStringLiteral("floatClose")));
    QTRY_VERIFY(!HomeShell::instance()->hasLocalVideo());
    QTRY_VERIFY(!floatView());
    // Both the adapter and its engine must be deleted, not just hidden.
    QTRY_VERIFY(!m_adapter);
    QTRY_VERIFY(!engine);

    // a new video makes a new player, which plays it
    PlayUrlModel again;
    // This time there is no URL, only the local path.
    again.localPath = m_playlist;
    again.vodName = QStringLiteral("下载的视频");
    HomeShell::instance()->setLocalVideo(again);
    QTRY_VERIFY(floatView());
    m_adapter = floatView()->property("adapter").value<MediaKitPlayerAdapter *>();
    QVERIFY(waitFor([&] { return m_adapter && m_adapter->playing() && m_adapter->position() > 0.5; }, 15000));
    // Clearing the video releases the adapter just as the close button did.
    HomeShell::instance()->clearLocalVideo();
    QTRY_VERIFY(!m_adapter);
}

void TestHomeFloat::cleanupTestCase()
{
    // Clears any leftover video and waits 300 ms, then shuts down play progress storage, in that
    // order.
    HomeShell::instance()->clearLocalVideo();
    QTest::qWait(300);
    RealmVideoPlayProgress::shutdown();
}

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Set after QGuiApplication, which may change the locale; libmpv requires the C numeric
    // locale.
    std::setlocale(LC_NUMERIC, "C");
    TestHomeFloat test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_home_float.moc"
