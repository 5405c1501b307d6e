/*
 * Drives the browse screens in a real window against FakeSource. open stores the fake as the
 * current source with the given stored category names, loads BrowseHost.qml from the source tree
 * and waits for the window to be exposed. The tests then look up items by objectName among the
 * visible items. They check whether the tab bar shows for one or for several categories, the retry
 * button after a failed category load, and that clicking a card pushes a page carrying that video
 * and its source. cleanup destroys the engine, removes registry entries and flushes deferred
 * deletes, so a later open builds a new QML tree.
 */
#include "base/controller_registry.h"
#include "base/navigation.h"
#include "fake_source.h"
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

class TestBrowseScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    std::unique_ptr<FakeSource> m_fake;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    // The source is stored before the engine is created, so it is already current when any QML
    // loads.
    void open(const QStringList &display)
    {
        VideoHostSourceRealm source(m_fake->api(), QStringLiteral("测试源"));
        source.displayClassList = display;
        SettingChanges changes;
        changes.currentSource = source;
        SettingController::updateSetting(changes);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl::fromLocalFile(TestSupport::sourceDir() + QStringLiteral("/tests/browse/BrowseHost.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    QList<QQuickItem *> visibleNamed(const QString &name) const
    {
        return TestSupport::visibleNamed(m_window->contentItem(), name);
    }
    // Skips name items whose text is empty, so a non-null result means at least one video name is
    // on screen.
    QQuickItem *firstCardName() const
    {
        for (QQuickItem *i : visibleNamed(QStringLiteral("name"))) {
            if (!i->property("text").toString().isEmpty())
                return i;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        m_fake = std::make_unique<FakeSource>();
        SettingController::instance();
        QTRY_VERIFY(SettingController::instance()->isLoaded());
    }
    void cleanup()
    {
        // The engine and its window go first, and m_window is cleared so no later test reaches the
        // destroyed window.
        m_engine.reset();
        m_window = nullptr;
        auto *r = ControllerRegistry::instance();
        r->remove(QStringLiteral("ClassMainController"));
        for (const QString &t : {QStringLiteral("1"), QStringLiteral("2"), QString()})
            r->remove(QStringLiteral("ClassListController"), t);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reset because errorBoxOffersRetry sets it; classes is set by each test itself.
        m_fake->failClasses = false;
    }

    void oneCategoryShowsNoTabBar()
    {
        // With only 动作片 stored, a single category is shown; the first card is video 0 of page 1 of
        // category 1.
        m_fake->classes = {{"1", "动作片"}, {"2", "喜剧片"}};
        open({QStringLiteral("动作片")});
        QTRY_VERIFY(firstCardName() != nullptr);
        QCOMPARE(firstCardName()->property("text").toString(), FakeSource::videoName("1", 1, 0));
        auto *tabs = m_window->findChild<QQuickItem *>(QStringLiteral("classTabs"));
        QVERIFY(tabs);
        QVERIFY(!tabs->isVisible());
    }

    void severalCategoriesShowTabs()
    {
        m_fake->classes = {{"1", "动作片"}, {"2", "喜剧片"}};
        open({});
        QTRY_VERIFY(firstCardName() != nullptr);
        auto *tabs = m_window->findChild<QQuickItem *>(QStringLiteral("classTabs"));
        QVERIFY(tabs->isVisible());
        // Two categories plus the 最新 that an API source puts first make three tabs.
        QCOMPARE(visibleNamed(QStringLiteral("classTab")).size(), 3); // 最新 first
    }

    void errorBoxOffersRetry()
    {
        m_fake->failClasses = true;
        m_fake->classes = {{"1", "动作片"}};
        open({});
        QTRY_COMPARE(visibleNamed(QStringLiteral("retryButton")).size(), 1);
        // Cleared before the click, so the retry's category request succeeds and cards appear.
        m_fake->failClasses = false;
        auto *retry = visibleNamed(QStringLiteral("retryButton")).first();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        QTRY_VERIFY(firstCardName() != nullptr);
    }

    void cardOpensDetailRoute()
    {
        m_fake->classes = {{"1", "动作片"}};
        open({QStringLiteral("动作片")});
        QTRY_VERIFY(firstCardName() != nullptr);
        QQuickItem *name = firstCardName();
        const QString video = name->property("text").toString();
        const int depth = FNavigation::instance()->depth();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, name->mapToScene(QPointF(10, -40)).toPoint());
        // Success is judged by the navigation depth growing by exactly one.
        QTRY_COMPARE(FNavigation::instance()->depth(), depth + 1);
        // the detail page, or its stand-in while the detail page is not built in
        auto *stack = m_window->findChild<QQuickItem *>(QStringLiteral("navigator"));
        QVERIFY(stack);
        // currentItem is polled on its own, since the depth check alone does not show that the
        // pushed page already exists.
        QTRY_VERIFY(qvariant_cast<QQuickItem *>(stack->property("currentItem")) != nullptr);
        auto *page = qvariant_cast<QQuickItem *>(stack->property("currentItem"));
        QVERIFY(page->property("video").isValid());
        const QVariantMap v = page->property("video").toMap();
        QCOMPARE(v.value(QStringLiteral("vod_name")).toString(), video);
        // The pushed video map carries its host's api, the same field the controller tests check
        // on list items.
        QCOMPARE(v.value(QStringLiteral("host")).toMap().value(QStringLiteral("api")).toString(), m_fake->api());
        FNavigation::pop();
        // Popping returns the depth to its value before the click, leaving navigation as the next
        // test expects.
        QTRY_COMPARE(FNavigation::instance()->depth(), depth);
    }
};

QTEST_MAIN(TestBrowseScreens)
#include "test_browse_screens.moc"
