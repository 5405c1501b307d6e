/*
 * Plays the red-over-blue clip through the PlayerAdapterView QML component in a QQuickView forced
 * onto OpenGL, and checks that the window's pixels show red above blue. It then moves the video
 * controller's surface into another item and back. Across both moves it expects the picture to
 * stay and renderReady never to turn false.
 */
#include "player/media_kit_player_adapter.h"
#include "player/player_config.h"
#include "player/video_controller.h"
#include "player_fixtures.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

#include "vorna_qml_plugins.h"

using TestSupport::waitFor;

// The picture drawn through the framebuffer item, under a real X display.
class PlayerSurfaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void framesReachTheWindowAndSurviveAMove();
};

// The loose thresholds accept the colour shift that lossy encoding and scaling bring to pure red
// and blue.
static bool isRed(QRgb c) { return qRed(c) > 150 && qBlue(c) < 100 && qGreen(c) < 100; }
static bool isBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; }

void PlayerSurfaceTest::framesReachTheWindowAndSurviveAMove()
{
    QTemporaryDir dir;
    const QString clip = PlayerFixtures::makeTwoColourClip(dir.path());
    QVERIFY(!clip.isEmpty());
    RecordingEnvironment env;
    PlayerConfig config;
    MediaKitPlayerAdapter adapter(config.videoController());
    int contextLosses = 0;
    // Counts each time renderReady turns false; the test ends by requiring zero.
    connect(config.videoController(), &VideoController::renderReadyChanged, this, [&] {
        if (!config.videoController()->renderReady())
            ++contextLosses;
    });

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The QML root receives the adapter and the "float" type as initial properties, set before the
    // source loads.
    view.setInitialProperties({{QStringLiteral("adapter"), QVariant::fromValue(static_cast<QObject *>(&adapter))},
                               {QStringLiteral("type"), QStringLiteral("float")}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(160, 120);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Player/PlayerAdapterView.qml")));
    QCOMPARE(view.status(), QQuickView::Ready);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

    PlayUrlModel m;
    m.localPath = clip;
    adapter.play(m);
    // Waits for renderReady first and only then for playback past 0.5 s, so frames are flowing
    // before pixels are sampled.
    QVERIFY(waitFor([&] { return config.videoController()->renderReady(); }, 10000));
    QVERIFY(waitFor([&] { return adapter.playing() && adapter.position() > 0.5; }, 15000));

    auto colours = [&] {
        const QImage img = view.grabWindow();
        // Samples the horizontal centre at a quarter and at three quarters of the height, inside
        // the red and the blue half. For the 160x120 window that is (80, 30) and (80, 90).
        return std::pair{img.pixel(img.width() / 2, img.height() / 4), img.pixel(img.width() / 2, img.height() * 3 / 4)};
    };
    QVERIFY(waitFor([&] { auto [top, bottom] = colours(); return isRed(top) && isBlue(bottom); }, 10000));

    // moved into another host, as the full-screen page does: same renderer, same context
    auto *host = new QQuickItem(view.rootObject());
    host->setSize({160, 120});
    // The host fills the view and sits at z 10, so the moved surface draws above anything left at
    // its old place.
    host->setZ(10);
    config.videoController()->moveSurface(host);
    QCOMPARE(config.videoController()->surface()->parentItem(), host);
    // Gives the moved surface time to draw in its new parent, then samples only once.
    QTest::qWait(500);
    auto [top, bottom] = colours();
    QVERIFY2(isRed(top) && isBlue(bottom), qPrintable(QString::number(top, 16) + " " + QString::number(bottom, 16)));
    config.videoController()->restoreSurface(host);
    QVERIFY(config.videoController()->surface()->parentItem() != host);
    QTest::qWait(300);
    // Neither move may have cost the render context, and playback must still be running.
    QCOMPARE(contextLosses, 0);
    QVERIFY(adapter.playing());
}

int main(int argc, char **argv)
{
    // The graphics API must be chosen before the application and any window exist; the test later
    // requires OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // QGuiApplication adopts the environment's locale, so the numeric locale is set back to C
    // afterwards to keep decimal points as dots.
    std::setlocale(LC_NUMERIC, "C");
    PlayerSurfaceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "player_surface_test.moc"
