/*
 * Checks that HomeController keeps its video source list in step with storage across restarts.
 * init gives each test an empty documents folder. `restart` drops every controller, flushes
 * deferred deletions and asks HomeController::instance() for a new one, so the list is always read
 * back from storage. The tests cover storing the built-in list on first start, hiding and showing
 * locked sources, and reordering with `index` renumbering. They also cover refusal of duplicate
 * addresses, deletion, and edits that reach the settings and an existing script controller.
 */
#include "base/controller_registry.h"
#include "base/toast.h"
#include "script/web_api_controller.h"
#include "sources/home_controller.h"
#include "storage/setting_controller.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

namespace {
// Collects each source's api in list order, so whole lists can be compared in one check.
QStringList apis(const QList<VideoHostSourceRealm> &list)
{
    QStringList out;
    for (const auto &s : list)
        out << s.api;
    return out;
}

// Collects each source's index; -2 stands in for a source without one, so a missing index shows up
// in the comparison.
QList<qint64> indexes(const QList<VideoHostSourceRealm> &list)
{
    QList<qint64> out;
    for (const auto &s : list)
        out << s.index.value_or(-2);
    return out;
}

// Reads the records straight from storage, without going through the controller.
QList<VideoHostSourceRealm> stored()
{
    RealmVideoHostSource store;
    return store.getAll().value;
}

// Flushing DeferredDelete events runs pending deletions before instance() is asked for a new
// controller, so the list comes from storage rather than from the old object.
HomeController *restart()
{
    ControllerRegistry::instance()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return HomeController::instance();
}

VideoHostSourceRealm source(const QString &api)
{
    return VideoHostSourceRealm(api, QStringLiteral("源") + api.right(1));
}
} // namespace

class TestHomeSources : public QObject
{
    Q_OBJECT
    std::unique_ptr<TempDocuments> m_docs;

private Q_SLOTS:
    // Each test starts from an empty documents folder, so the first controller finds no stored
    // sources.
    void init() { m_docs = std::make_unique<TempDocuments>(); }
    // Controllers are cleared and their deletions flushed before the folder is removed.
    void cleanup()
    {
        ControllerRegistry::instance()->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_docs.reset();
    }

    // With empty storage the controller adopts defaulList, stores it in the same order and
    // displays all of it.
    void firstStartStoresBuiltins()
    {
        auto *home = restart();
        QCOMPARE(home->sourceList().size(), VideoHostSource::defaulList().size());
        QCOMPARE(apis(stored()), apis(VideoHostSource::defaulList()));
        QCOMPARE(apis(HomeController::displaySourcesList()), apis(VideoHostSource::defaulList()));
    }

    // Locking the second source removes it from displaySourcesList. The first toggle shows only
    // locked sources, and the second toggle returns to the unlocked ones. The lock flag itself is
    // written to storage.
    void lockedSourcesToggle()
    {
        auto *home = restart();
        const int all = int(home->sourceList().size());
        VideoHostSourceRealm locked = home->sourceList().at(1);
        locked.isLock = true;
        QVERIFY(home->changeSourceData(locked));
        QCOMPARE(HomeController::displaySourcesList().size(), all - 1);
        home->toggleDisplaySource();
        QCOMPARE(apis(HomeController::displaySourcesList()), QStringList{locked.api});
        home->toggleDisplaySource();
        QCOMPARE(HomeController::displaySourcesList().size(), all - 1);
        QVERIFY(stored().at(1).isLock);
    }

    // addSource with true puts the new source first. After a restart, both the order and the
    // rename of the fourth entry are read back from storage.
    void orderSurvivesRestart()
    {
        auto *home = restart();
        QVERIFY(home->addSource(source("http://new.test/a"), true));
        VideoHostSourceRealm edited = home->sourceList().at(3);
        edited.name = QStringLiteral("改名");
        home->changeSourceData(edited);
        const QStringList seen = apis(home->sourceList());
        QCOMPARE(seen.first(), QStringLiteral("http://new.test/a"));
        home = restart();
        QCOMPARE(apis(home->sourceList()), seen);
        QCOMPARE(home->sourceList().at(3).name, QStringLiteral("改名"));
    }

    // moveSource(0, 3) brings the entry at position 3 to the top, just like QStringList::move(3,
    // 0). Indexes 0 to 3 are rewritten to match the new order and survive a restart.
    void moveToTop()
    {
        auto *home = restart();
        const QStringList before = apis(home->sourceList());
        home->moveSource(0, 3);
        QStringList expected = before;
        expected.move(3, 0);
        QCOMPARE(apis(home->sourceList()), expected);
        QCOMPARE(indexes(home->sourceList()).mid(0, 4), (QList<qint64>{0, 1, 2, 3}));
        home = restart();
        QCOMPARE(apis(home->sourceList()), expected);
        QCOMPARE(indexes(home->sourceList()).mid(0, 4), (QList<qint64>{0, 1, 2, 3}));
    }

    void sameAddressIsRefused()
    {
        auto *home = restart();
        QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
        const QString existing = home->sourceList().at(0).api;
        const int count = int(home->sourceList().size());
        QVERIFY(!home->addSource(source(existing)));
        QVERIFY(existing.startsWith("http"));
        QString twin = "HTTP" + existing.mid(4);
        twin = twin.endsWith('/') ? twin.chopped(1) : twin + '/';
        QVERIFY(!home->addSource(source(twin)));
        QCOMPARE(home->sourceList().size(), count);
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(home->addListSource({source("http://x.test/1"), source(existing), source("http://x.test/1/")}), 1);
        QCOMPARE(home->sourceList().size(), count + 1);
        QCOMPARE(stored().size(), count + 1);
        QCOMPARE(home->sourceList().last().index.value_or(-2), count);
    }

    // Deleting the second source renumbers the rest from 0 and removes that address from storage.
    void deleteRenumbers()
    {
        auto *home = restart();
        const QStringList before = apis(home->sourceList());
        home->deleteSource(home->sourceList().at(1));
        QCOMPARE(home->sourceList().size(), before.size() - 1);
        QCOMPARE(indexes(home->sourceList()).first(3), (QList<qint64>{0, 1, 2}));
        QVERIFY(!apis(stored()).contains(before.at(1)));
    }

    // The script source is set as current in the settings and has a WebApiController registered
    // under its instance. changeSourceData, matched by api, then pushes the new webSite and code
    // into that controller and into the current-source setting.
    void editReachesSettingsAndScript()
    {
        auto *home = restart();
        VideoHostSourceRealm js = source("js://edit");
        js.instance = QStringLiteral("editJs");
        js.webSite = QStringLiteral("https://old.test");
        QVERIFY(home->addSource(js));
        SettingChanges changes;
        changes.currentSource = js;
        SettingController::updateSetting(changes);
        auto *facade = getOrPutController<WebApiController>([&] { return new WebApiController(js); }, js.instance);

        js.webSite = QStringLiteral("https://new.test");
        js.code = QStringLiteral("var editJs = {};");
        QVERIFY(home->changeSourceData(js));
        QCOMPARE(facade->source.webSite, QStringLiteral("https://new.test"));
        QCOMPARE(facade->source.code, js.code);
        QCOMPARE(SettingModel::curVideoHostReadOnly(SettingValue()).webSite, QStringLiteral("https://new.test"));
        // an address nobody has changes nothing
        QVERIFY(!home->changeSourceData(source("http://nobody.test")));
    }
};

QTEST_GUILESS_MAIN(TestHomeSources)
#include "home_test.moc"
