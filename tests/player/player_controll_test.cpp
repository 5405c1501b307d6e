/*
 * Tests the player overlay on three levels. First come the pure gesture and key functions in
 * PlayerControllMath, given pixel offsets and times. Next come the settings sheet and speed logic,
 * run against a RecordingEnvironment and an adapter on the test's stack. Last comes the QML
 * overlay, loaded in a QQuickView with a real adapter playing a generated 60-second local stream
 * and driven by simulated mouse input. Asynchronous results are polled with waitFor, and the
 * generated playlist lives in a temporary folder for the whole run.
 */
#include "player/media_kit_player_adapter.h"
#include "player/player_config.h"
#include "player/player_controll_math.h"
#include "player/player_controll_setting_state.h"
#include "player/player_controll_state.h"
#include "player_fixtures.h"
#include "test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "vorna_qml_plugins.h"

using TestSupport::waitFor;
using namespace PlayerControllMath;

class PlayerControllTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dragSeek_data();
    void dragSeek();
    void longPress_data();
    void longPress();
    void keySeek_data();
    void keySeek();
    void verticalSteps_data();
    void verticalSteps();
    void speedSteps_data();
    void speedSteps();
    void progressShown_data();
    void progressShown();
    void fitCycle();
    void settingsSheetStoresSkipLength();
    void speedChangeAppliesOnceAfterBurst();
    void overlayHidesUnlessPaused();
    void lockBlocksGestures();

private:
    QQuickItem *loadOverlay(QQuickView &view, MediaKitPlayerAdapter *adapter);
    QTemporaryDir m_dir;
    QString m_playlist;
};

void PlayerControllTest::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    // m_playlist is the local playlist path that the overlay tests play.
    m_playlist = PlayerFixtures::makeHls(m_dir.path() + QStringLiteral("/hls"), 60);
    QVERIFY(!m_playlist.isEmpty());
}

void PlayerControllTest::dragSeek_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("target");
    // Two seconds per pixel from the whole-second start: 30 px from 100 s gives 160. With a known
    // length, any target at or past 595 (5 s before the end) becomes 594. Going left is floored at
    // 0, and 10.9 s plus 1 px gives 10 + 2 = 12.
    QTest::newRow("30 px right from 100 s") << 100.0 << 30.0 << 3600.0 << 160;
    QTest::newRow("far right stops 6 s before the end") << 100.0 << 900.0 << 600.0 << 594;
    QTest::newRow("exactly 5 s before the end") << 100.0 << 247.5 << 600.0 << 594;
    QTest::newRow("left past the start") << 20.0 << -50.0 << 600.0 << 0;
    QTest::newRow("fractions of the start dropped") << 10.9 << 1.0 << 600.0 << 12;
    QTest::newRow("unknown length is not clamped") << 100.0 << 30.0 << 0.0 << 160;
}

void PlayerControllTest::dragSeek()
{
    QFETCH(double, start);
    QFETCH(double, dx);
    QFETCH(double, duration);
    QFETCH(int, target);
    // dragSeekTarget takes the start time, the press x, the current x and the length.
    QCOMPARE(dragSeekTarget(start, 200, 200 + dx, duration), target);
}

void PlayerControllTest::longPress_data()
{
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("speed");
    // The speed is 3 plus one per 30 px of upward movement: 45 px gives 4.5 and 31 px gives 4.03,
    // kept at 4.0. The result is held between 3 and 8.
    QTest::newRow("150 px up") << 150.0 << 8.0;
    QTest::newRow("45 px up") << 45.0 << 4.5;
    QTest::newRow("31 px up in tenths") << 31.0 << 4.0;
    QTest::newRow("downwards stays at 3") << -60.0 << 3.0;
    QTest::newRow("far up stops at 8") << 900.0 << 8.0;
}

void PlayerControllTest::longPress()
{
    QFETCH(double, up);
    QFETCH(double, speed);
    QCOMPARE(longPressSpeed(400, 400 - up), speed);
}

void PlayerControllTest::keySeek_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("next");
    // Each step moves 3 s. Going back, a result of 1 becomes 0 while 2 stays. Going forward with a
    // known length, the result is held at 595; with an unknown length it is not.
    QTest::newRow("back") << 100 << false << 600.0 << 97;
    QTest::newRow("back to 1 becomes 0") << 4 << false << 600.0 << 0;
    QTest::newRow("back to 2 stays") << 5 << false << 600.0 << 2;
    QTest::newRow("forward") << 100 << true << 600.0 << 103;
    QTest::newRow("forward near the end") << 596 << true << 600.0 << 595;
    QTest::newRow("forward, unknown length") << 596 << true << 0.0 << 599;
}

void PlayerControllTest::keySeek()
{
    QFETCH(int, target);
    QFETCH(bool, forward);
    QFETCH(double, duration);
    QFETCH(int, next);
    QCOMPARE(keySeekStep(target, forward, duration), next);
    // twenty ticks a second: held for 1 s from 100 s lands at 40 s
    if (QByteArray(QTest::currentDataTag()) == "back") {
        // 20 steps of 3 s from 100 end at 40.
        int t = 100;
        for (int i = 0; i < 20; ++i)
            t = keySeekStep(t, false, duration);
        QCOMPARE(t, 40);
    }
}

void PlayerControllTest::verticalSteps_data()
{
    QTest::addColumn<bool>("brightness");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("value");
    // Brightness moves 1/150 per pixel within 0 to 1, and volume moves 1/3 per pixel within 0 to
    // 100. For example, 150 px up from 20 gives a volume of 70.
    QTest::newRow("brightness 75 px up") << true << 0.5 << 75.0 << 1.0;
    QTest::newRow("brightness 30 px down") << true << 0.5 << -30.0 << 0.3;
    QTest::newRow("brightness below 0") << true << 0.1 << -300.0 << 0.0;
    QTest::newRow("volume 150 px up") << false << 20.0 << 150.0 << 70.0;
    QTest::newRow("volume above 100") << false << 90.0 << 300.0 << 100.0;
    QTest::newRow("volume below 0") << false << 10.0 << -300.0 << 0.0;
}

void PlayerControllTest::verticalSteps()
{
    QFETCH(bool, brightness);
    QFETCH(double, start);
    QFETCH(double, up);
    QFETCH(double, value);
    const double got = brightness ? brightnessStep(start, 500, 500 - up) : volumeStep(start, 500, 500 - up);
    // An absolute tolerance is used because the steps are fractional doubles.
    QVERIFY2(qAbs(got - value) < 1e-9, qPrintable(QString::number(got)));
}

void PlayerControllTest::speedSteps_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("next");
    // Steps of 0.2, held between 0.2 and 4.0. Five steps up from 1.0 reach 2.0.
    QTest::newRow("up") << 1.0 << true << 1.2;
    QTest::newRow("down") << 1.0 << false << 0.8;
    QTest::newRow("top") << 4.0 << true << 4.0;
    QTest::newRow("bottom") << 0.2 << false << 0.2;
}

void PlayerControllTest::speedSteps()
{
    QFETCH(double, rate);
    QFETCH(bool, up);
    QFETCH(double, next);
    QCOMPARE(changeSpeed(rate, up), next);
    double r = 1.0;
    for (int i = 0; i < 5; ++i)
        r = changeSpeed(r, true);
    QCOMPARE(r, 2.0);
}

void PlayerControllTest::progressShown_data()
{
    QTest::addColumn<double>("seekTarget");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("value");
    // The position is truncated, so 12.7 shows as 12. A non-zero drag target replaces the
    // position, and a position past the length returns -1.
    QTest::newRow("position") << 0.0 << 12.7 << 60.0 << 12;
    QTest::newRow("drag target wins") << 30.0 << 12.7 << 60.0 << 30;
    QTest::newRow("beyond the length hides") << 0.0 << 61.0 << 60.0 << -1;
}

void PlayerControllTest::progressShown()
{
    QFETCH(double, seekTarget);
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(int, value);
    QCOMPARE(progressValue(seekTarget, position, duration), value);
}

void PlayerControllTest::fitCycle()
{
    RecordingEnvironment env;
    PlayerConfig config(true);
    MediaKitPlayerAdapter adapter(config.videoController());
    PlayerControllSettingState sheet;
    sheet.setPlayer(&adapter);
    QStringList names{sheet.fitText()};
    for (int i = 0; i < 3; ++i) {
        sheet.cycleFit();
        names << sheet.fitText();
    }
    // Three cycles run through three names and return to the first, leaving the adapter's fit at
    // 0.
    QCOMPARE(names, (QStringList{"默认", "铺满", "拉伸", "默认"}));
    QCOMPARE(adapter.fit(), 0);
}

void PlayerControllTest::settingsSheetStoresSkipLength()
{
    RecordingEnvironment env;
    env.options.fastForwardTime = 15;
    PlayerControllSettingState sheet;
    // The sheet opens on the stored skip length. Item 0 has its own label, and other items show "N
    // s".
    QCOMPARE(sheet.selectedSeconds(), 15);
    QCOMPARE(sheet.wheelItemText(0), QStringLiteral("关闭，不展示"));
    QCOMPARE(sheet.wheelItemText(300), QStringLiteral("300 s"));

    sheet.showPicker();
    QCOMPARE(sheet.settingType(), int(PlayerControllSettingState::FastForward));
    sheet.setSelectedSeconds(40);
    // back discards the picked 40 and keeps the stored 15.
    sheet.back();
    QCOMPARE(env.options.fastForwardTime, 15);

    sheet.showPicker();
    QCOMPARE(sheet.selectedSeconds(), 15);
    sheet.setSelectedSeconds(0);
    // confirm stores the pick, 0 here, and closes the picker.
    sheet.confirm();
    QCOMPARE(env.options.fastForwardTime, 0);
    QCOMPARE(sheet.settingType(), int(PlayerControllSettingState::None));

    // a stored length beyond the wheel survives an untouched confirm
    env.options.fastForwardTime = 500;
    PlayerControllSettingState big;
    big.showPicker();
    // A stored 500 lies beyond the wheel, so the wheel starts at 300. Confirming that untouched
    // start keeps 500.
    QCOMPARE(big.wheelStartIndex(), 300);
    big.setSelectedSeconds(big.wheelStartIndex());
    big.confirm();
    QCOMPARE(env.options.fastForwardTime, 500);
}

void PlayerControllTest::speedChangeAppliesOnceAfterBurst()
{
    RecordingEnvironment env;
    PlayerConfig config(true);
    MediaKitPlayerAdapter adapter(config.videoController());
    PlayerControllState st;
    st.setPlayer(&adapter);
    for (int i = 0; i < 5; ++i)
        st.changeSpeed(true);
    // The adapter rate follows every step immediately, but the player speed stays at 1.0 until the
    // burst has settled. It is then applied once.
    QCOMPARE(adapter.rate(), 2.0);
    QCOMPARE(config.player()->propertyDouble(QStringLiteral("speed")), 1.0);
    QVERIFY(waitFor([&] { return config.player()->propertyDouble(QStringLiteral("speed")) == 2.0; }, 3000));
}

QQuickItem *PlayerControllTest::loadOverlay(QQuickView &view, MediaKitPlayerAdapter *adapter)
{
    // The import path lets the overlay's QML modules resolve from resources. player is set before
    // the root object is created.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties({{QStringLiteral("player"), QVariant::fromValue(static_cast<QObject *>(adapter))}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(480, 270);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Player/PlayerControllView.qml")));
    // The function returns null when loading failed, after logging the errors, or when the window
    // is never exposed.
    if (view.status() != QQuickView::Ready) {
        qWarning() << view.errors();
        return nullptr;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return nullptr;
    return view.rootObject();
}

void PlayerControllTest::overlayHidesUnlessPaused()
{
    RecordingEnvironment env;
    PlayerConfig config(true);
    MediaKitPlayerAdapter adapter(config.videoController());
    QQuickView view;
    QQuickItem *root = loadOverlay(view, &adapter);
    QVERIFY(root);
    auto *st = root->property("controls").value<PlayerControllState *>();
    QVERIFY(st);

    PlayUrlModel m;
    m.localPath = m_playlist;
    adapter.play(m);
    QVERIFY(waitFor([&] { return adapter.playing(); }, 10000));

    const QPoint centre(240, 135);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
    QVERIFY(waitFor([&] { return st->showControls(); }, 2000));
    // The controls must still show 800 ms before the hide delay ends and be gone within the
    // following 3 s.
    QTest::qWait(st->hideDelayMs() - 800);
    QVERIFY(st->showControls());
    QVERIFY(waitFor([&] { return !st->showControls(); }, 3000));

    adapter.pause();
    QVERIFY(waitFor([&] { return st->isPaused(); }, 5000));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
    QVERIFY(waitFor([&] { return st->showControls(); }, 2000));
    // While paused, the controls remain past the hide delay.
    QTest::qWait(st->hideDelayMs() + 700);
    QVERIFY(st->showControls());
}

void PlayerControllTest::lockBlocksGestures()
{
    RecordingEnvironment env;
    PlayerConfig config(true);
    MediaKitPlayerAdapter adapter(config.videoController());
    QQuickView view;
    QQuickItem *root = loadOverlay(view, &adapter);
    QVERIFY(root);
    auto *st = root->property("controls").value<PlayerControllState *>();
    PlayUrlModel m;
    m.localPath = m_playlist;
    adapter.play(m);
    QVERIFY(waitFor([&] { return adapter.playing() && adapter.duration() > 0; }, 10000));
    QVERIFY(waitFor([&] { return adapter.volume() > 0; }, 3000));
    const double volumeBefore = adapter.volume();

    // The drag is sent as ten intermediate moves, 5 ms apart, so the overlay sees a gesture rather
    // than a jump.
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(&view, from + (to - from) * i / 10, 5);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to, 5);
    };

    // unlocked, a horizontal drag seeks
    bool sawTarget = false;
    connect(st, &PlayerControllState::changed, this, [&] { sawTarget = sawTarget || st->seekTarget() > 0; });
    drag({100, 150}, {110, 150});
    QVERIFY(sawTarget);
    // Unlocked, a 10 px right drag sets a seek target, and playback lands at 18 s or later.
    QVERIFY(waitFor([&] { return adapter.position() >= 18; }, 5000));
    QVERIFY(waitFor([&] { return !adapter.isSeeking(); }, 5000));

    st->toggleLock();
    QVERIFY(st->isLock());
    sawTarget = false;
    const double before = adapter.position();
    // Locked, a horizontal drag and a right-half vertical drag must set no target, start no seek
    // and leave the volume unchanged.
    drag({100, 150}, {200, 150});
    drag({400, 200}, {400, 60}); // right half: volume
    QVERIFY(!sawTarget);
    QVERIFY(!adapter.isSeeking());
    QTest::qWait(300);
    QVERIFY(adapter.position() < before + 5);
    QCOMPARE(adapter.volume(), volumeBefore);
    QCOMPARE(st->seekTarget(), 0.0);

    // a double tap still toggles play
    QTest::mouseClick(&view, Qt::LeftButton, {}, {240, 135});
    // The second click comes 60 ms after the first, close enough to count as a double tap.
    QTest::mouseClick(&view, Qt::LeftButton, {}, {240, 135}, 60);
    QVERIFY(waitFor([&] { return !adapter.playing(); }, 3000));
    QVERIFY(st->showControls());
}

// QTEST_MAIN provides the GUI application that QQuickView needs.
QTEST_MAIN(PlayerControllTest)
#include "player_controll_test.moc"
