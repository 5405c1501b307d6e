/*
 * Tests the browse controllers against FakeSource. They cover the pure category split and the
 * category controller's loading, reordering, showing and hiding, error retry and layout switching.
 * They also cover the list controller's paging, its one-request-at-a-time rule and its dropping of
 * late answers, plus a sub-category controller on an API source. Each test stores a source that
 * points at the fake through SettingController, gets a controller from BrowseControllers::create
 * and waits with QTRY macros for its asynchronous load. cleanup removes the registry entries the
 * tests use, flushes deferred deletes and resets the fake's request log, delays and page count,
 * but leaves classes and failClasses alone.
 */
#include "base/controller_registry.h"
#include "browse/browse_controllers.h"
#include "fake_source.h"
#include "storage/setting_controller.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QTest>
#include <memory>

#include "vorna_qml_plugins.h"

// Lets addColumn and QFETCH carry a list of categories as test data.
Q_DECLARE_METATYPE(QList<VideoClassModel>)

static VideoClassModel cls(const QString &id, const QString &name, bool sub = false)
{
    return VideoClassModel(id, name, sub);
}

// Names come from ClassMainController::nameOf, so a category without a name appears under whatever
// nameOf gives it (未知 in the split data).
static QStringList names(const QList<VideoClassModel> &list)
{
    QStringList out;
    for (const auto &c : list)
        out.append(ClassMainController::nameOf(c));
    return out;
}

class TestBrowseControllers : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    // Lives for the whole test case, so its port, and with it the stored source api, stays the
    // same across tests.
    std::unique_ptr<FakeSource> m_fake;

    // An empty displayClassList means no stored choice; uiType is the layout value that
    // switchLayout steps through.
    void useSource(const QStringList &displayClassList = {}, qint64 uiType = 0)
    {
        VideoHostSourceRealm source(m_fake->api(), QStringLiteral("测试源"));
        source.displayClassList = displayClassList;
        source.uiType = uiType;
        SettingChanges changes;
        changes.currentSource = source;
        SettingController::updateSetting(changes);
    }
    // Removes the category, list and sub-category controllers under the keys "1", "2" and the
    // empty key, then delivers pending deferred deletions at once instead of waiting for the event
    // loop.
    static void dropBrowseControllers()
    {
        auto *r = ControllerRegistry::instance();
        r->remove(QStringLiteral("ClassMainController"));
        for (const QString &t : {QStringLiteral("1"), QStringLiteral("2"), QString()}) {
            r->remove(QStringLiteral("ClassListController"), t);
            r->remove(QStringLiteral("SubClassController"), t);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        m_fake = std::make_unique<FakeSource>();
        // A zero port means the fake could not listen, and every later test would fail against it.
        QVERIFY(m_fake->port());
        SettingController::instance();
        // instance() starts loading the settings; tests must not write a source until loading has
        // finished.
        QTRY_VERIFY(SettingController::instance()->isLoaded());
    }
    void cleanup()
    {
        dropBrowseControllers();
        m_fake->requests.clear();
        m_fake->delayMs.clear();
        // Restores the default of 3 pages; classes is not reset, so tests that rely on particular
        // categories set them themselves.
        m_fake->pages = 3;
    }

    void split_data()
    {
        // Each row gives the source's categories, whether it is an API source, the stored names,
        // and the expected shown names, hidden names and showNameList.
        QTest::addColumn<QList<VideoClassModel>>("answer");
        QTest::addColumn<bool>("api");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("nameList");
        const QList<VideoClassModel> four{cls("1", "电影"), cls("2", "电视剧"), cls("3", "综艺"), cls("4", "动漫")};
        // For an API source, split puts 最新 ahead of the source's own categories.
        QTest::newRow("api source puts 最新 first")
            << four << true << QStringList{} << QStringList{"最新", "电影", "电视剧", "综艺", "动漫"} << QStringList{}
            << QStringList{"最新", "电影", "电视剧", "综艺", "动漫"};
        QTest::newRow("script source has no 最新")
            << four << false << QStringList{} << QStringList{"电影", "电视剧", "综艺", "动漫"} << QStringList{}
            << QStringList{"电影", "电视剧", "综艺", "动漫"};
        // Categories whose names contain blocked words are dropped from both lists, not moved to
        // hide.
        QTest::newRow("blocked words remove categories")
            << QList<VideoClassModel>{cls("1", "电影"), cls("5", "伦理片"), cls("6", "福利"), cls("7", "性感")} << false
            << QStringList{} << QStringList{"电影"} << QStringList{} << QStringList{"电影"};
        // The stored names set both the set and the order of what is shown; categories that are
        // not stored go to hide in the source's order.
        QTest::newRow("stored order, rest hidden, new ones hidden")
            << four << false << QStringList{"综艺", "电影"} << QStringList{"综艺", "电影"} << QStringList{"电视剧", "动漫"}
            << QStringList{"综艺", "电影"};
        // Stored names that match no category count as no stored choice, so everything is shown.
        QTest::newRow("stored names matching none shows all")
            << four << false << QStringList{"纪录片"} << QStringList{"电影", "电视剧", "综艺", "动漫"} << QStringList{}
            << QStringList{"电影", "电视剧", "综艺", "动漫"};
        QTest::newRow("stored names all shown")
            << four << false << QStringList{"电影", "电视剧", "综艺", "动漫"} << QStringList{"电影", "电视剧", "综艺", "动漫"}
            << QStringList{} << QStringList{"电影", "电视剧", "综艺", "动漫"};
        QTest::newRow("a name stored twice shows once")
            << four << false << QStringList{"电影", "综艺", "电影"} << QStringList{"电影", "综艺"} << QStringList{"电视剧", "动漫"}
            << QStringList{"电影", "综艺"};
        // With a stored list, 最新 is hidden unless it is stored, and it stands first among the
        // hidden.
        QTest::newRow("api stored list may hide 最新")
            << four << true << QStringList{"电影"} << QStringList{"电影"} << QStringList{"最新", "电视剧", "综艺", "动漫"}
            << QStringList{"电影"};
        QTest::newRow("a nameless category is 未知")
            << QList<VideoClassModel>{VideoClassModel("9", std::nullopt, false)} << false << QStringList{}
            << QStringList{"未知"} << QStringList{} << QStringList{"未知"};
    }
    void split()
    {
        QFETCH(QList<VideoClassModel>, answer);
        QFETCH(bool, api);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, nameList);
        // split is static and needs no controller, source or network.
        const auto s = ClassMainController::split(answer, api, stored);
        QCOMPARE(names(s.show), shown);
        QCOMPARE(names(s.hide), hidden);
        QCOMPARE(s.showNameList, nameList);
    }

    void loadsAndSortsCategories_data()
    {
        // In each row the dragged name ends at the index the target had: in A,B,C,D, A onto C
        // removes A to give B,C,D, then inserts it at index 2, giving B,C,A,D; an unknown dragged
        // name leaves the order unchanged.
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first onto third") << "A" << "C" << QStringList{"B", "C", "A", "D"};
        QTest::newRow("fourth onto second") << "D" << "B" << QStringList{"A", "D", "B", "C"};
        QTest::newRow("onto the last") << "B" << "D" << QStringList{"A", "C", "D", "B"};
        QTest::newRow("unknown name") << "X" << "B" << QStringList{"A", "B", "C", "D"};
    }
    void loadsAndSortsCategories()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QStringList, order);
        // All four names are stored, so the API source's 最新 is the only hidden category.
        m_fake->classes = {{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}};
        useSource({"A", "B", "C", "D"});
        auto *c = BrowseControllers::create(nullptr, nullptr)->classMain();
        QTRY_COMPARE(c->loadState(), int(LoadStateEnum::success));
        QCOMPARE(names(c->showClasses()), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(names(c->hideClasses()), QStringList{"最新"});
        c->sortClassList(dragged, target);
        QCOMPARE(names(c->showClasses()), order);
        // The new order is also written back to the current source's displayClassList.
        QCOMPARE(SettingModel::curVideoHostReadOnly(SettingValue()).displayClassList, order);
    }

    void showAndHideStoresTheChoice()
    {
        m_fake->classes = {{"1", "A"}, {"2", "B"}};
        useSource();
        auto *c = BrowseControllers::create(nullptr, nullptr)->classMain();
        QTRY_COMPARE(c->loadState(), int(LoadStateEnum::success));
        QCOMPARE(names(c->showClasses()), (QStringList{"最新", "A", "B"}));
        // with no stored choice nothing is written until the user changes it
        QVERIFY(SettingModel::curVideoHostReadOnly(SettingValue()).displayClassList.isEmpty());
        // Hiding 最新 stores the remaining shown names, so from then on there is a stored choice.
        c->changeAndSaveShowList(QStringLiteral("最新"), false);
        QCOMPARE(names(c->showClasses()), (QStringList{"A", "B"}));
        QCOMPARE(names(c->hideClasses()), QStringList{"最新"});
        QCOMPARE(SettingModel::curVideoHostReadOnly(SettingValue()).displayClassList, (QStringList{"A", "B"}));
        // A category shown again is added at the end, not put back in its old place.
        c->changeAndSaveShowList(QStringLiteral("最新"), true);
        QCOMPARE(names(c->showClasses()), (QStringList{"A", "B", "最新"}));
        QVERIFY(c->hideClasses().isEmpty());
    }

    void failedCategoriesShowError()
    {
        // The fake answers the category request with 500; after the flag is cleared, retry asks
        // again and loads.
        m_fake->failClasses = true;
        useSource();
        auto *c = BrowseControllers::create(nullptr, nullptr)->classMain();
        QTRY_COMPARE(c->loadState(), int(LoadStateEnum::error));
        // Cleared here because cleanup does not reset failClasses.
        m_fake->failClasses = false;
        m_fake->classes = {{"1", "电影"}};
        c->retry();
        QTRY_COMPARE(c->loadState(), int(LoadStateEnum::success));
    }

    void layoutCycles_data()
    {
        // uiType steps up by one and 3 wraps to 0, while values above 3 just count up, e.g. 7 to
        // 8.
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::newRow("0") << qint64(0) << qint64(1);
        QTest::newRow("2") << qint64(2) << qint64(3);
        QTest::newRow("3 wraps") << qint64(3) << qint64(0);
        QTest::newRow("7 counts up") << qint64(7) << qint64(8);
    }
    void layoutCycles()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        useSource({}, from);
        auto *c = BrowseControllers::create(nullptr, nullptr)->classMain();
        QTRY_COMPARE(c->loadState(), int(LoadStateEnum::success));
        // switchLayout changes only uiType and the api stays the same, so the request count must
        // not grow even after a short wait.
        const int requests = m_fake->requests.size();
        c->switchLayout();
        QCOMPARE(SettingModel::curVideoHostReadOnly(SettingValue()).uiType, to);
        QTest::qWait(50);
        QCOMPARE(m_fake->requests.size(), requests); // same site: no reload
    }

    // With 3 pages of 2, each getListData(false) asks for the next page, giving 2, 4 and then 6
    // videos; page 4 comes back empty and sets noMore.
    void pagesThenPullDown()
    {
        useSource();
        auto *list = BrowseControllers::create(nullptr, nullptr)->classList(QStringLiteral("1"), QVariant());
        QTRY_COMPARE(list->list()->count(), 2);
        QCOMPARE(list->loadState(), int(LoadStateEnum::success));
        list->getListData(false);
        QTRY_COMPARE(list->list()->count(), 4);
        list->getListData(false);
        QTRY_COMPARE(list->list()->count(), 6);
        // Index 5 is the second video (i = 1) of page 3.
        QCOMPARE(list->list()->get(5).value(QStringLiteral("vod_name")).toString(), FakeSource::videoName("1", 3, 1));
        list->getListData(false); // page 4 is empty: the end
        QTRY_VERIFY(list->noMore());
        QCOMPARE(list->list()->count(), 6);
        // After noMore a further call sends nothing, so the log holds exactly pages 1 to 4.
        list->getListData(false); // nothing asked after the end
        QTest::qWait(50);
        QCOMPARE(m_fake->requests, (QStringList{"1/1", "1/2", "1/3", "1/4"}));
        // each video carries its source
        QCOMPARE(list->list()->get(0).value(QStringLiteral("host")).toMap().value(QStringLiteral("api")).toString(),
                 m_fake->api());
        // A pull-down reloads from page 1, replaces the list with its 2 videos and clears noMore.
        list->getListData(true);
        QTRY_COMPARE(list->list()->count(), 2);
        QCOMPARE(m_fake->requests.last(), QStringLiteral("1/1"));
        QVERIFY(!list->noMore());
    }

    void oneRequestAtATime()
    {
        useSource();
        // While page 2 is held back 200 ms, the two extra calls are ignored, not queued: only 1/1
        // and 1/2 are ever asked, and 4 videos are shown.
        m_fake->delayMs.insert(QStringLiteral("1/2"), 200);
        auto *list = BrowseControllers::create(nullptr, nullptr)->classList(QStringLiteral("1"), QVariant());
        QTRY_COMPARE(list->list()->count(), 2);
        list->getListData(false);
        list->getListData(false);
        list->getListData(false);
        QTRY_COMPARE(list->list()->count(), 4);
        QTest::qWait(100);
        QCOMPARE(m_fake->requests, (QStringList{"1/1", "1/2"}));
    }

    void lateAnswerOfReplacedRequestIsDropped()
    {
        useSource();
        // The page 2 answer arrives 400 ms after its request, well after the pull-down's page 1
        // answer.
        m_fake->delayMs.insert(QStringLiteral("1/2"), 400);
        auto *list = BrowseControllers::create(nullptr, nullptr)->classList(QStringLiteral("1"), QVariant());
        QTRY_COMPARE(list->list()->count(), 2);
        list->getListData(false); // page 2, slow
        // Waits until the page 2 request has reached the server, so the pull-down replaces a
        // request that is really pending.
        QTRY_COMPARE(m_fake->requests.size(), 2);
        list->getListData(true); // pull-down replaces it
        QTRY_COMPARE(m_fake->requests.size(), 3);
        QTest::qWait(600);
        // The late page 2 answer has been discarded: still 2 videos and page 1.
        QCOMPARE(list->list()->count(), 2);
        QCOMPARE(list->page(), 1);
    }

    void answerAfterControllerIsGoneIsDropped()
    {
        useSource();
        // Category 2's first page is delayed so that the controller can be removed and deleted
        // before its answer comes.
        m_fake->delayMs.insert(QStringLiteral("2/1"), 200);
        BrowseControllers::create(nullptr, nullptr)->classList(QStringLiteral("2"), QVariant());
        QTRY_COMPARE(m_fake->requests.size(), 1);
        ControllerRegistry::instance()->remove(QStringLiteral("ClassListController"), QStringLiteral("2"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(400); // the answer arrives for nobody
        // The late answer must not bring the controller back into the registry.
        QVERIFY(!ControllerRegistry::instance()->has(QStringLiteral("ClassListController"), QStringLiteral("2")));
    }

    void apiSourceHasNoSubclasses()
    {
        useSource();
        QVariantMap category{{"typeId", "1"}, {"typeName", "电影"}, {"hasSubclass", true}};
        auto *sub = BrowseControllers::create(nullptr, nullptr)->subClass(category, QVariant());
        // An API source offers no sub-categories, so even a category flagged hasSubclass ends in
        // the error state.
        QTRY_COMPARE(sub->loadState(), int(LoadStateEnum::error));
    }
};

QTEST_MAIN(TestBrowseControllers)
#include "test_browse_controllers.moc"
