/*
 * Loads a test host QML page over a temporary documents folder and checks the home shell on first
 * start. The platform question and the welcome sheet appear; answering no stores isTV as false and
 * shows the bottom bar, whose tab labels then follow the isShowTV setting. The slots run in order
 * and rely on each other's state: the welcome test depends on the first start having stored the
 * version set in initTestCase.
 */
#include "base/navigation.h"
#include "base/toast.h"
#include "home/home_shell.h"
#include "quick_items.h"
#include "storage/setting_controller.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "vorna_qml_plugins.h"

class TestHomeShell : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QList<QQuickItem *> visibleNamed(const QString &name) const
    {
        return TestSupport::visibleNamed(m_window->contentItem(), name);
    }
    // Collects the texts of Text items under the first visible bottom bar, depth first, skipping
    // those in the Material Icons font so only the labels remain.
    QStringList barLabels() const
    {
        QStringList out;
        const auto bars = visibleNamed(QStringLiteral("bottomBar"));
        if (bars.isEmpty())
            return out;
        // A std::function, so the lambda can call itself on each child.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            for (QQuickItem *c : i->childItems()) {
                if (c->inherits("QQuickText") && c->property("font").value<QFont>().family() != QLatin1String("Material Icons"))
                    out.append(c->property("text").toString());
                walk(c);
            }
        };
        walk(bars.first());
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the settings load, so the welcome check compares the stored version against
        // it.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.9.9"));
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        SettingController::instance();
        QTRY_VERIFY(SettingController::instance()->isLoaded());
        // A fresh documents folder, so no platform has been chosen yet.
        QVERIFY(!SettingValue().isTV.has_value());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl::fromLocalFile(TestSupport::sourceDir() + QStringLiteral("/tests/home/HomeHost.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        FF::setWindow(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void firstStartAsksThenShowsTabs()
    {
        QTRY_COMPARE(visibleNamed(QStringLiteral("choosePlatformView")).size(), 1);
        QVERIFY(visibleNamed(QStringLiteral("bottomBar")).isEmpty());
        // the welcome sheet shows on the first start too; the user closes it early
        QTRY_COMPARE(visibleNamed(QStringLiteral("welcomeView")).size(), 1);
        // Closed through the toast's key rather than by a click.
        Toast::dismiss(QStringLiteral("welcome"));
        QTRY_VERIFY(visibleNamed(QStringLiteral("welcomeView")).isEmpty());
        auto *no = visibleNamed(QStringLiteral("noButton")).value(0);
        QVERIFY(no);
        // A click at the centre of the no button.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, no->mapToScene(QPointF(no->width() / 2, no->height() / 2)).toPoint());
        QTRY_COMPARE(visibleNamed(QStringLiteral("bottomBar")).size(), 1);
        QVERIFY(visibleNamed(QStringLiteral("choosePlatformView")).isEmpty());
        QCOMPARE(SettingValue().isTV, std::optional<bool>(false));
    }

    void liveTabFollowsTheSetting()
    {
        // All five tabs, TV included, are shown by default.
        QTRY_COMPARE(barLabels(), (QStringList{"电影", "收藏", "TV", "下载", "设置"}));
        SettingChanges off;
        off.isShowTV = false;
        SettingController::updateSetting(off);
        // Turning isShowTV off drops only the TV tab.
        QTRY_COMPARE(barLabels(), (QStringList{"电影", "收藏", "下载", "设置"}));
        SettingChanges on;
        on.isShowTV = true;
        SettingController::updateSetting(on);
        QTRY_COMPARE(barLabels(), (QStringList{"电影", "收藏", "TV", "下载", "设置"}));
    }

    void welcomeSheetCountsDownAndCloses()
    {
        // shown on the first start, since the stored version was empty
        QCOMPARE(SettingValue().currentVersion, QStringLiteral("9.9.9"));
        // closed early, the countdown still runs out silently
        QTRY_COMPARE_WITH_TIMEOUT(HomeShell::instance()->welcomeCountdown(), 0, 10000);
        QVERIFY(visibleNamed(QStringLiteral("welcomeView")).isEmpty());
        // the same version does not show it again
        HomeShell::instance()->showWelcome();
        QCOMPARE(HomeShell::instance()->welcomeCountdown(), 0);
    }
};

QTEST_MAIN(TestHomeShell)
#include "test_home_shell.moc"
