/*
 * Exercises the controller registry and page navigation together. getOrPutController looks a
 * controller up by type and tag and calls the factory only when no entry exists. Each controller
 * records the page that owns it. The global counters g_created and g_closed are bumped by
 * ProbeController and reset by init before each test, so counts compare across steps within one
 * test. The page test loads a QML host that attaches a navigator, then pushes and pops a page to
 * check that popping closes and deletes only the controllers that page owns.
 */
#include "base/controller_registry.h"
#include "base/f_getx_controller.h"
#include "base/navigation.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "vorna_qml_plugins.h"

// Counts onClose calls across every ProbeController; tests compare it with the number of removals
// they expect.
static int g_closed = 0;
static int g_created = 0;

class ProbeController : public FGetxController
{
    Q_OBJECT
public:
    // Counting construction lets a test tell a freshly built controller from a reused one.
    ProbeController() { ++g_created; }
    void onClose() override
    {
        ++g_closed;
        // Forwards to the base close after counting so the base's own teardown still runs.
        FGetxController::onClose();
    }
};

class TestRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Clears the singleton registry so entries left by a previous test can't satisfy lookups
        // here.
        ControllerRegistry::instance()->clear();
        g_closed = g_created = 0;
    }

    void sameTypeAndTag()
    {
        int calls = 0;
        auto factory = [&] { ++calls; return new ProbeController; };
        auto *a = getOrPutController<ProbeController>(factory);
        // Same type and empty tag finds the entry made on the line above, so the factory isn't
        // called again; the "other" tag is a separate key, which is why calls ends at 2.
        auto *b = getOrPutController<ProbeController>(factory);
        auto *c = getOrPutController<ProbeController>(factory, QStringLiteral("other"));
        QCOMPARE(a, b);
        QVERIFY(a != c);
        QCOMPARE(calls, 2);
        // no navigator: the home page owns them, so they outlive any page removal
        ControllerRegistry::instance()->pageRemoved(0);
        QCOMPARE(g_closed, 0);
        // The removal key is the class name from the meta-object; removing the untagged entry
        // closes it, so the next lookup must run the factory again and calls becomes 3.
        ControllerRegistry::instance()->remove(QString::fromLatin1(ProbeController::staticMetaObject.className()));
        QCOMPARE(g_closed, 1);
        QVERIFY(getOrPutController<ProbeController>(factory) != nullptr);
        QCOMPARE(calls, 3);
    }

    void popBeforeNavigatorDoesNothing()
    {
        FNavigation::pop(); // no navigator attached yet
        // With no navigator a push returns 0 instead of a page id.
        QCOMPARE(FNavigation::push(QUrl(QStringLiteral("qrc:/nothing.qml"))), 0);
    }

    void pageOwnsItsControllers()
    {
        // Registers a factory so the QML page can create ProbeController by itself, unlike the C++
        // lookups below that pass their own factory.
        registerControllerFactory<ProbeController>();
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QString dir = TestSupport::sourceDir() + QStringLiteral("/tests/base/");
        engine.load(QUrl::fromLocalFile(dir + QStringLiteral("NavigatorHost.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(FNavigation::exists());

        // the home page's controller lives for the run
        auto *home = getOrPutController<ProbeController>([] { return new ProbeController; }, QStringLiteral("home"));
        // Page 0 is the home page, so the "home" controller is expected to survive the pops that
        // follow.
        QCOMPARE(home->ownerPage(), 0);

        const QString type = QString::fromLatin1(ProbeController::staticMetaObject.className());
        QVariant result;
        bool gotResult = false;
        const int id = FNavigation::push(QUrl::fromLocalFile(dir + QStringLiteral("ProbePage.qml")), {}, this,
                                         [&](const QVariant &r) { result = r; gotResult = true; });
        QVERIFY(id > 0);
        // The page's controller appears only after the page has loaded, so the test polls until
        // the "page" tag is registered.
        QVERIFY(TestSupport::waitFor([&] { return ControllerRegistry::instance()->has(type, QStringLiteral("page")); }));
        FController *pageController = ControllerRegistry::instance()->find(type, QStringLiteral("page"));
        QCOMPARE(pageController->ownerPage(), id);
        // The QPointer turns null once the controller is deleted, letting the test wait for
        // deletion that happens after the pop returns.
        QPointer<FController> guard(pageController);

        // Pop hands "done" to the callback given to push, closes the page's controller before
        // returning (g_closed becomes 1) and drops its registry entry.
        FNavigation::pop(QStringLiteral("done"));
        QVERIFY(gotResult);
        QCOMPARE(result.toString(), QStringLiteral("done"));
        QCOMPARE(g_closed, 1);
        QVERIFY(!ControllerRegistry::instance()->has(type, QStringLiteral("page")));
        QVERIFY(TestSupport::waitFor([&] { return guard.isNull(); }));
        QVERIFY(ControllerRegistry::instance()->has(type, QStringLiteral("home")));

        // popping the home page does nothing
        FNavigation::pop();
        QCOMPARE(g_closed, 1);

        // a second push creates a new controller
        const int created = g_created;
        FNavigation::push(QUrl::fromLocalFile(dir + QStringLiteral("ProbePage.qml")));
        QVERIFY(TestSupport::waitFor([&] { return ControllerRegistry::instance()->has(type, QStringLiteral("page")); }));
        // The re-pushed page gets a newly built controller rather than the closed one, so
        // g_created rises by exactly one.
        QCOMPARE(g_created, created + 1);
        FNavigation::pop();
        QCOMPARE(g_closed, 2);
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication is needed here because the page test creates a QQuickWindow.
    QGuiApplication app(argc, argv);
    TestRegistry t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_registry.moc"
