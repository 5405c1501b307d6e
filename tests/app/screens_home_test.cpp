/*
 * Starts the built application as a separate process in a seeded temporary home whose source is a
 * fake catalogue. It reads the visible-text lines the process prints until the category tabs and
 * the first video appear, then checks the tab labels. Each data row runs the check under a
 * different country, so the same language shows its own script. The process is stopped before any
 * check, so a failing check leaves no application running.
 */
#include "screens_fixture.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QTest>

class TestAppScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both rows use the same language. Only the country differs, and with it the expected movie
    // tab label.
    void homeShowsTheSourcesCategoriesAndVideos_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("movieTab");
        QTest::newRow("simplified") << "zh" << "CN" << "电影";
        QTest::newRow("traditional") << "zh" << "TW" << "電影";
    }
    void homeShowsTheSourcesCategoriesAndVideos()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, movieTab);
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (scripts/test-env.sh)");
        FakeSource fake;
        // The two categories the fake catalogue reports; both must appear as tabs.
        fake.classes = {{"1", "动作片"}, {"2", "喜剧片"}};
        ScreensHome home;
        QVERIFY(home.seed(fake.api(), QStringLiteral(VORNA_VERSION), language, country));

        QProcess app;
        app.setProcessEnvironment(home.environment());
        app.setProcessChannelMode(QProcess::SeparateChannels);
        // The child is the real application binary from the build directory, not code built into
        // this test.
        app.start(TestSupport::binaryDir() + QStringLiteral("/vorna"), {});
        QVERIFY(app.waitForStarted());
        QStringList texts;
        const QString video = FakeSource::videoName(QString(), 1, 0); // the first tab is 最新 (no category)
        // Each poll drains every complete line waiting on stdout. texts ends holding the last
        // probe line parsed, so the condition checks the newest screen state.
        const bool shown = TestSupport::waitFor([&] {
            while (app.canReadLine()) {
                qint64 ms = 0;
                parseProbeLine(app.readLine().trimmed(), &ms, &texts);
            }
            return texts.contains(QStringLiteral("动作片")) && texts.contains(video);
        }, 60000);
        // SCREENS_SHOT=<prefix>: keep a picture of the screen for a person to look at
        if (shown && !qEnvironmentVariableIsEmpty("SCREENS_SHOT")) {
            QTest::qWait(1500);
            // Writes a capture of the whole screen, for example to out-TW.png when SCREENS_SHOT is
            // out and the row's country is TW.
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                qEnvironmentVariable("SCREENS_SHOT") + QLatin1Char('-') + country + QStringLiteral(".png")});
        }
        // The process is stopped before the checks below, because a failed QVERIFY returns from
        // the slot at once.
        app.terminate();
        if (!app.waitForFinished(5000))
            app.kill();
        // On failure, the message gives the last texts seen, joined by '|', and the last 2000
        // bytes of the child's stderr.
        QVERIFY2(shown, qPrintable(texts.join(QLatin1Char('|')) + QString::fromLocal8Bit(app.readAllStandardError().right(2000))));
        QVERIFY(texts.contains(QStringLiteral("最新")));
        QVERIFY(texts.contains(QStringLiteral("喜剧片")));
        QVERIFY(texts.contains(QStringLiteral("本地测试源")));
        QVERIFY2(texts.contains(movieTab), qPrintable(texts.join(QLatin1Char('|'))));
        // The fake catalogue recorded a category request, so the tabs came from it.
        QVERIFY(fake.requests.contains(QStringLiteral("class")));
    }
};

QTEST_MAIN(TestAppScreens)
#include "screens_home_test.moc"
