/*
 * Runs the category screens against BrowseScript's adapter, stored as a script source whose
 * webSite is the local Site, and checks them through visible QML items. open stores the source and
 * loads BrowseHost.qml. openMovies also waits, with a long timeout for the first script call,
 * until the 电影 grid shows its first pages. Tests check the filter rows, which label is selected
 * and a reload for each chosen label. They check that a slow answer for a replaced filter never
 * reaches the grid or its paging, and that sub-categories show as tabs. cleanup resets the engine,
 * registry entries, delays and recorded requests.
 */
#include "base/controller_registry.h"
#include "quick_items.h"
#include "script_source.h"
#include "storage/setting_controller.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "vorna_qml_plugins.h"

using BrowseScript::videoName;

// The category screens against a script source run by the real JavaScript runtime.
class TestBrowseScriptScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    // One site for the whole case, started once in initTestCase.
    BrowseScript::Site m_site;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    void open(const QStringList &display)
    {
        // The source's url is /bs.js on the site; the adapter text goes in code, and instance
        // names the object the adapter declares, bs.
        VideoHostSourceRealm source(m_site.server.url(QStringLiteral("/bs.js")), QStringLiteral("脚本源"));
        source.instance = QStringLiteral("bs");
        source.webSite = m_site.server.baseUrl();
        source.code = QString::fromUtf8(BrowseScript::adapter);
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
    QList<QQuickItem *> visible(const std::function<bool(QQuickItem *)> &match) const
    {
        // Both helpers return empty lists when no window is open, so checks made after a failed
        // open find no items.
        return m_window ? TestSupport::visibleItems(m_window->contentItem(), match) : QList<QQuickItem *>();
    }
    QList<QQuickItem *> named(const QString &name) const
    {
        return m_window ? TestSupport::visibleNamed(m_window->contentItem(), name) : QList<QQuickItem *>();
    }
    QStringList cardNames() const
    {
        QStringList out;
        for (QQuickItem *i : named(QStringLiteral("name"))) {
            const QString text = i->property("text").toString();
            if (!text.isEmpty())
                out << text;
        }
        return out;
    }
    // The grid holds the first pages of this list and nothing else (the grid asks
    // for more by itself while it does not fill the page).
    bool shows(const QString &main, const QString &sub, const QString &filter) const
    {
        // Worked cases: 2 names build page 1 only and can match; 4 build pages 1 and 2; 3 build 4
        // names and never match; the empty check keeps a blank grid from matching.
        const QStringList names = cardNames();
        QStringList pages;
        for (int page = 1; pages.size() < names.size() && page <= 2; ++page)
            pages << videoName(main, sub, filter, page, 0) << videoName(main, sub, filter, page, 1);
        return !names.isEmpty() && names == pages;
    }
    QQuickItem *label(const QString &id) const
    {
        // Matches on the id in each label's modelData map, not on its text, because all and any
        // both read 全部.
        for (QQuickItem *i : named(QStringLiteral("filterLabel"))) {
            if (i->property("modelData").toMap().value(QStringLiteral("id")).toString() == id)
                return i;
        }
        return nullptr;
    }
    bool selected(const QString &id) const
    {
        QQuickItem *l = label(id);
        // A label that is not found counts as not selected.
        return l && l->property("selected").toBool();
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void openMovies()
    {
        open({QStringLiteral("电影")});
        // QVERIFY in open only leaves open, so the caller checks for failure before waiting.
        if (QTest::currentTestFailed())
            return;
        // the runtime starts with the first call: allow for loading the core files
        QTRY_VERIFY_WITH_TIMEOUT(shows("m", "", "all,any"), 30000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        QVERIFY(m_site.start());
        SettingController::instance();
        QTRY_VERIFY(SettingController::instance()->isLoaded());
    }
    void cleanup()
    {
        m_engine.reset();
        m_window = nullptr;
        auto *r = ControllerRegistry::instance();
        r->remove(QStringLiteral("ClassMainController"));
        // Only the sub-category controllers for m and s are removed here; cleanupTestCase clears
        // the whole registry once at the end.
        for (const QString &t : {QStringLiteral("m"), QStringLiteral("s")})
            r->remove(QStringLiteral("SubClassController"), t);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_site.delayMs.clear();
        // Clearing the recorded requests limits asked() to the current test.
        m_site.server.clearRequests();
    }
    void cleanupTestCase() { ControllerRegistry::instance()->clear(); }

    void filterRowsThenChosenFilterReloads()
    {
        openMovies();
        if (QTest::currentTestFailed())
            return;
        auto *tabs = m_window->findChild<QQuickItem *>(QStringLiteral("classTabs"));
        // Only 电影 is stored, so there is one category and no tab bar.
        QVERIFY(tabs && !tabs->isVisible());
        // the script's rows, less the one without labels; the first label of each selected
        QStringList rows;
        // Collects visible items with a text property whose text is a row name; the empty 空行 row
        // must not be among them.
        for (QQuickItem *t : visible([](QQuickItem *i) { return i->property("text").isValid(); })) {
            const QString text = t->property("text").toString();
            if (text == QStringLiteral("类型") || text == QStringLiteral("年份") || text == QStringLiteral("空行"))
                rows << text;
        }
        QCOMPARE(rows, (QStringList{"类型", "年份"}));
        // Five labels: three in 类型 and two in 年份.
        QCOMPARE(named(QStringLiteral("filterLabel")).size(), 5);
        QVERIFY(selected("all") && selected("any"));
        QVERIFY(!selected("act") && !selected("y24"));
        // The first /videos request uses the first label of each row, joined as all,any, for page
        // 1.
        QCOMPARE(m_site.asked("/videos").value(0), QStringLiteral("all,any/1"));

        // Choosing act replaces all in its own row only; the 年份 row keeps any.
        click(label("act"));
        QTRY_VERIFY(shows("m", "", "act,any"));
        QVERIFY(selected("act") && !selected("all") && selected("any"));

        click(label("y24"));
        QTRY_VERIFY(shows("m", "", "act,y24"));
        QVERIFY(selected("act") && selected("y24") && !selected("any"));
        // filter("/1") keeps first-page requests only, so later pages the grid may have asked for
        // do not affect the comparison.
        QCOMPARE(m_site.asked("/videos").filter(QStringLiteral("/1")),
                 (QStringList{"all,any/1", "act,any/1", "act,y24/1"}));

        // the label already chosen asks nothing
        click(label("y24"));
        // After the wait, act,y24/1 is still asked once: clicking the label already chosen sends
        // nothing.
        QTest::qWait(200);
        QCOMPARE(m_site.asked("/videos").count(QStringLiteral("act,y24/1")), 1);
        QVERIFY(shows("m", "", "act,y24"));
    }

    void lateAnswerOfOldFilterIsDropped()
    {
        openMovies();
        if (QTest::currentTestFailed())
            return;
        // act's pages are held back 1500 ms, so com, chosen while act's first page is pending, is
        // answered first.
        m_site.delayMs.insert(QStringLiteral("act,any"), 1500);
        click(label("act"));
        // Waits until act's request has reached the site before switching filters.
        QTRY_VERIFY(m_site.asked("/videos").contains(QStringLiteral("act,any/1")));
        click(label("com"));
        QTRY_VERIFY(shows("m", "", "com,any"));
        // the slow answer has been handed back by the script; let it reach the screen
        QTRY_VERIFY_WITH_TIMEOUT(m_site.asked("/seen").contains(QStringLiteral("act,any/1")), 10000);
        QTest::qWait(300);
        QVERIFY(shows("m", "", "com,any"));
        QVERIFY(selected("com") && !selected("act"));
        // paging goes on under the new filter only (the grid may have asked already)
        auto *grid = named(QStringLiteral("videoGrid")).value(0);
        QVERIFY(grid);
        // Invoking nearEnd asks for more: the result must be com,any's page 2 (4 cards in all),
        // and act,any/2 must never be requested.
        QMetaObject::invokeMethod(grid, "nearEnd");
        QTRY_COMPARE(cardNames().size(), 4);
        QVERIFY(shows("m", "", "com,any"));
        QVERIFY(!m_site.asked("/videos").contains(QStringLiteral("act,any/2")));
    }

    void subcategoriesShowAsTabs()
    {
        // 剧集 has no filter rows, so no labels show, and its first sub-category s1 loads with an
        // empty filter.
        open({QStringLiteral("剧集")});
        if (QTest::currentTestFailed())
            return;
        // The empty third argument matches f, because the adapter joins no filter ids when there
        // are no rows.
        QTRY_VERIFY_WITH_TIMEOUT(shows("s", "s1", ""), 30000);
        QVERIFY(named(QStringLiteral("filterLabel")).isEmpty());
        QCOMPARE(named(QStringLiteral("subclassTabs")).size(), 1);
        const auto other = visible([](QQuickItem *i) { return i->property("text").toString() == QStringLiteral("欧美"); });
        QVERIFY(!other.isEmpty());
        // Clicking the 欧美 tab loads sub-category s2 with the same empty filter.
        click(other.first());
        QTRY_VERIFY(shows("s", "s2", ""));
    }
};

QTEST_MAIN(TestBrowseScriptScreens)
#include "test_browse_script_screens.moc"
