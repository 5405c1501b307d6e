// Every source page loads against real controllers without a QML error.
#include "base/toast.h"
#include "sources/home_controller.h"
#include "sources/password_view.h"
#include "sources/video_sources_controller.h"
#include "test_support.h"
#include "vorna_qml_plugins.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {
QStringList *warnings = nullptr;
QtMessageHandler previous = nullptr;
void capture(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (warnings && type != QtDebugMsg && type != QtInfoMsg && msg.contains(QLatin1String("Vorna/Sources")))
        warnings->append(msg);
    previous(type, ctx, msg);
}
} // namespace

class ManageViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void load_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"VideoSourcesView", "AddVideoSourcesListView", "AddSingleSourceView", "VideoHostEditView",
                              "ChooseSourceView", "ChooseSourceActions", "ChooseClassView", "PassWordView"})
            QTest::newRow(f) << QString(f);
    }
    void load()
    {
        QFETCH(QString, file);
        TestSupport::TempDocuments docs;
        ControllerRegistry::instance()->clear();
        auto *hc = getOrPutController<HomeController>();
        VideoHostSourceRealm locked("http://127.0.0.1:9/l", "locked");
        locked.isLock = true;
        VideoHostSourceRealm script("http://127.0.0.1:9/s.js", "script");
        script.instance = "S";
        hc->addListSource({locked, script});
        auto *vsc = getOrPutController<VideoSourcesController>();
        // an import list with entries in several states
        vsc->praserList(Json::array({Json{{"api", "http://127.0.0.1:9/a"}, {"name", "a"}},
                                   Json{{"api", "http://127.0.0.1:9/b"}, {"name", "b"}, {"instance", "B"}}}));
        PassWordView pad(true, "设置密码");

        QStringList seen;
        warnings = &seen;
        previous = qInstallMessageHandler(capture);
        {
            QQmlEngine engine;
            engine.addImportPath("qrc:/qt/qml");
            QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Vorna/Sources/" + file + ".qml"));
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            QVariantMap props;
            if (file == "VideoHostEditView")
                props["sourceApi"] = script.api;
            if (file == "PassWordView")
                props["pad"] = QVariant::fromValue<QObject *>(&pad);
            if (file == "AddVideoSourcesListView")
                props["controller"] = QVariant::fromValue<QObject *>(vsc);
            std::unique_ptr<QObject> object(component.createWithInitialProperties(props));
            QVERIFY2(object, qPrintable(component.errorString()));
            if (auto *item = qobject_cast<QQuickItem *>(object.get())) {
                item->setSize({600, 500});
            }
            QTest::qWait(50);
            if (file == "VideoSourcesView")
                vsc->setManagerState(VideoSourceManagerState::delete_);
            QTest::qWait(20);
        }
        qInstallMessageHandler(previous);
        warnings = nullptr;
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join('\n')));
        ControllerRegistry::instance()->clear();
    }
};

QTEST_MAIN(ManageViews)
#include "manage_views.moc"
