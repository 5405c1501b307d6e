/*
 * Loads the real detail view QML against a fake HTTP source and checks, for a detail with play
 * lines and one without, that loading succeeds, the tools appear and the play bar is shown or
 * hidden to match. initTestCase starts the server, routes /api by the ids query and stores the
 * source before the home controller is created; each row builds its own engine and window, and in
 * the row with lines pressing play must bring up the player.
 */
#include "base/controller_registry.h"
#include "detail/video_detail_controller.h"
#include "detail_fixtures.h"
#include "fake_http_server.h"
#include "sources/home_controller.h"
#include "test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "vorna_qml_plugins.h"

using namespace TestSupport;

class TestDetailPages : public QObject
{
    Q_OBJECT
    TempDocuments m_docs;
    FakeHttpServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // Id 8 gets the mp4-only detail, which leaves no m3u8 line; every other request gets the
        // two-line detail.
        m_server.route("/api", [](const FakeHttpServer::Request &r) {
            if (r.query.queryItemValue("ids") == "8")
                return FakeHttpServer::json(DetailFixtures::emptyDetail);
            return FakeHttpServer::json(DetailFixtures::detailJson);
        });
        RealmVideoHostSource store;
        QVERIFY(store.addList({VideoHostSourceRealm(m_server.url("/api"), "接口源")}).ok());
        HomeController::instance();
    }
    // Empties the controller registry after the last row.
    void cleanupTestCase() { ControllerRegistry::instance()->clear(); }

    void page_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("playBar");
        QTest::newRow("with lines") << "7" << true;
        QTest::newRow("no lines: no play bar, tools stay") << "8" << false;
    }
    void page()
    {
        QFETCH(QString, id);
        QFETCH(bool, playBar);
        // Any warning from the Detail QML module fails the row, so binding and type errors count
        // as failures.
        QTest::failOnWarning(QRegularExpression("Vorna/Detail"));
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQuickWindow window;
        window.resize(480, 800);
        window.show();
        QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Vorna/Detail/VideoDetailView.qml"));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        const QVariantMap video{{"vod_id", id}, {"vod_name", "列表名"},
                                {"host", QVariantMap{{"api", m_server.url("/api")}, {"name", "接口源"}}}};
        // The view takes the list entry as its video property, and its controller property then
        // exposes the load state.
        std::unique_ptr<QObject> obj(component.createWithInitialProperties({{"video", video}}));
        QVERIFY(obj);
        auto *item = qobject_cast<QQuickItem *>(obj.get());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(480, 800));
        auto *c = qobject_cast<VideoDetailController *>(obj->property("controller").value<QObject *>());
        QVERIFY(c);
        QVERIFY(waitFor([&] { return c->loadState() == LoadStateEnum::success; }, 10000));
        // The cast button is awaited in both rows, since the tools stay even without play lines.
        QVERIFY(waitFor([&] { return item->findChild<QQuickItem *>("castButton"); }, 3000));
        auto *source = item->findChild<QQuickItem *>("sourceButton");
        QVERIFY(source);
        QCOMPARE(source->isVisible(), playBar);
        if (playBar) {
            QVERIFY(waitFor([&] { return item->findChild<QQuickItem *>("videoName"); }, 3000));
            // The clicked signal is invoked directly instead of a mouse event, so only the play
            // logic is checked, not hit-testing.
            QMetaObject::invokeMethod(item->findChild<QQuickItem *>("playButton"), "clicked");
            QVERIFY(waitFor([&] { return c->isPlayerShown(); }, 5000));
        }
    }
};

QTEST_MAIN(TestDetailPages)
#include "test_detail_pages.moc"
