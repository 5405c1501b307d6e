// The application root with its real pages: a source-list link opens the
// import sheet, confirming installs, the picker switches and the category
// screen shows the new source's categories.
#include "app/my_app.h"
#include "fake_http_server.h"
#include "sources/choose_source_view.h"
#include "sources/home_controller.h"
#include "sources/settings_access.h"
#include "sources/video_sources_controller.h"
#include "storage/setting_controller.h"
#include "storage/storage_init.h"
#include "test_support.h"
#include "vorna_qml_plugins.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrlQuery>

namespace {
// Depth-first, returning the first visible item with that name. Children of an invisible item are
// still searched, so a visible item inside a hidden parent is found.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (auto *child : root->childItems())
        if (auto *found = findItem(child, name))
            return found;
    return nullptr;
}
// Unlike findItem, an invisible item hides its whole subtree, so only text that can actually show
// counts.
bool showsText(QQuickItem *root, const QString &text)
{
    if (!root || !root->isVisible())
        return false;
    if (root->property("text").toString() == text)
        return true;
    for (auto *child : root->childItems())
        if (showsText(child, text))
            return true;
    return false;
}
} // namespace

class SourcesApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Path: a deep link to a source list opens the import sheet, nothing installs until confirmed,
    // the confirmed source is stored with its subscription, and picking it in the chooser shows
    // its categories.
    void linkImportPickAndBrowse()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (scripts/test-env.sh)");
        TestSupport::TempDocuments docs;
        FakeHttpServer server;
        QVERIFY(server.listen());
        // Two categories and an empty video list: the category screen can show both names without
        // any videos.
        const QByteArray catalogue = "{\"class\":[{\"type_id\":1,\"type_name\":\"纪录片\"},"
                                     "{\"type_id\":2,\"type_name\":\"动画片\"}],\"list\":[],\"total\":0}";
        server.route("/api", FakeHttpServer::json(catalogue));
        const QString api = server.url("/api");
        // A list holding one source whose api is the catalogue above, so exactly one entry should
        // pass.
        const QByteArray list = "[{\"api\":\"" + api.toUtf8() + "\",\"name\":\"本地列表源\"}]";
        server.route("/list.json", FakeHttpServer::json(list));

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Storage is installed before the settings below are written and before MyApp is built,
        // which reads them.
        installStorage(&engine);
        // a returning user: the first-start question is answered and the welcome sheet seen
        QGuiApplication::setApplicationVersion(QStringLiteral(VORNA_VERSION));
        SettingValue().isTV = false;
        SettingValue().currentVersion = QStringLiteral(VORNA_VERSION);
        // the start page asks only the local server
        SettingValue().currentSource = VideoHostSourceRealm(server.url("/start"), QStringLiteral("起始"));
        // Saves the values set through SettingValue() so the root built next starts from them.
        SettingController::updateSetting();
        MyApp root(&engine);
        root.build();
        QQuickWindow *window = root.showWindow();
        QVERIFY(window);
        // what start-up wires
        MyApp::setSourceListImporter(&VideoSourcesController::importFromLink);

        QUrl link(QStringLiteral("vorna://open"));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("action"), QStringLiteral("addVideoSource"));
        q.addQueryItem(QStringLiteral("url"), server.url("/list.json"));
        link.setQuery(q);
        // The link is fully encoded, so the list address travels percent-encoded inside the url
        // parameter.
        root.handleLink(link.toString(QUrl::FullyEncoded));

        QQuickItem *content = window->contentItem();
        QVERIFY(TestSupport::waitFor([&] { return findItem(content, "importList"); }, 15000));
        auto *importUrl = findItem(content, "importUrl");
        QVERIFY(importUrl);
        // The import sheet shows the address the link carried.
        QCOMPARE(importUrl->property("text").toString(), server.url("/list.json"));
        auto *vsc = getOrPutController<VideoSourcesController>();
        // The sheet fetches and checks the list by itself; one success means the single entry was
        // read.
        QVERIFY(TestSupport::waitFor([&] { return vsc->passFinished() && vsc->successCount() == 1; }, 10000));
        // nothing installed before the user confirms
        QVERIFY(!HomeController::instance()->containsAddress(api));
        // The buttons are triggered through their clicked signals, not by pointer events, so
        // layout and animation can't affect the result.
        QVERIFY(QMetaObject::invokeMethod(findItem(content, "selectAll"), "clicked"));
        QCOMPARE(vsc->addCount(), 1);
        QVERIFY(QMetaObject::invokeMethod(findItem(content, "addButton"), "clicked"));
        QVERIFY(TestSupport::waitFor([&] { return HomeController::instance()->containsAddress(api); }));
        QVERIFY(TestSupport::waitFor([&] { return !findItem(content, "importList"); }));
        // Confirming also records the list address as a subscription.
        QCOMPARE(vsc->subscriptionUrls(), QStringList{server.url("/list.json")});

        // the picker lists it; choosing it makes it current and the category screen follows
        ChooseSourceView::show();
        QVERIFY(TestSupport::waitFor([&] { return findItem(content, "chooseSourceList"); }));
        // Rows are searched by api rather than by position, because the chooser also lists the
        // start source and any built-in ones; the last match wins.
        const auto rows = SourcePicker::instance()->rows();
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].toMap().value("api").toString() == api)
                row = i;
        QVERIFY(row >= 0);
        SourcePicker::instance()->pick(row);
        // Picking updates the current source at once, before the chooser closes.
        QCOMPARE(SettingsAccess::currentSourceApi(), api);
        QVERIFY(TestSupport::waitFor([&] { return !findItem(content, "chooseSourceList"); }));
        // On failure, the number of catalogue requests shows whether the category screen ever
        // asked the new source.
        QVERIFY2(TestSupport::waitFor([&] { return showsText(content, "纪录片") && showsText(content, "动画片"); }, 15000),
                 qPrintable(QStringLiteral("category screen: %1 catalogue requests").arg(server.requestsTo("/api").size())));
    }
};

QTEST_MAIN(SourcesApp)
#include "sources_app_import.moc"
