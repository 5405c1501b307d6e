// The log page against the real settings controller and error log.
#include "base/controller_registry.h"
#include "base/toast.h"
#include "storage/error_log.h"
#include "storage/setting_controller.h"
#include "storage/storage_init.h"
#include "test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>
// The three QML modules are linked statically, so their plugins must be imported explicitly for
// the engine to resolve them.
Q_IMPORT_QML_PLUGIN(VornaBasePlugin)
Q_IMPORT_QML_PLUGIN(VornaControlsPlugin)
Q_IMPORT_QML_PLUGIN(VornaStoragePlugin)

class StoreErrorPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Drives ErrorPageView.qml through its named children (the record switch, the export row and
    // the clear row) and checks the toasts and error-log contents each one affects.
    void switchClearAndEmptyExport()
    {
        TestSupport::TempDocuments docs;
        // Storage is set up inside the temporary documents directory before the page is created.
        installStorage();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Loaded from the resource path below the qrc:/qt/qml import path added above.
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Storage/ErrorPageView.qml")));
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));

        auto *help = page->findChild<QObject *>(QStringLiteral("helpText"));
        QVERIFY(help);
        QVERIFY(!help->property("text").toString().isEmpty());
        auto *record = page->findChild<QObject *>(QStringLiteral("recordSwitch"));
        QVERIFY(record);
        QCOMPARE(record->property("value").toBool(), false);

        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        QMetaObject::invokeMethod(page->findChild<QObject *>(QStringLiteral("exportRow")), "tap");
        // Checked without waiting, so tap must request the toast synchronously; with no log
        // entries the export yields only the empty-log message.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("暂无日志~"));

        // Invoking the switch's changed handler with true must save the setting and update the
        // switch's value.
        QMetaObject::invokeMethod(record, "changed", Q_ARG(bool, true));
        QVERIFY(SettingValue().isSaveErrorLog);
        QCOMPARE(record->property("value").toBool(), true);
        addLog(QStringLiteral("page"), QStringLiteral("entry"));
        {
            RealmErrorLog log;
            QCOMPARE(log.getLogs().value.size(), 1);
        }
        // Clearing must empty the log and request the success toast.
        QMetaObject::invokeMethod(page->findChild<QObject *>(QStringLiteral("clearRow")), "tap");
        QCOMPARE(toasts.last().first().toString(), QStringLiteral("清空成功~"));
        RealmErrorLog log;
        QVERIFY(log.getLogs().value.isEmpty());
        page.reset();
        // Deleting the page first and then clearing the registry leaves no controller registered
        // once the page is gone.
        ControllerRegistry::instance()->clear();
    }
};

QTEST_MAIN(StoreErrorPageTest)
#include "store_error_page.moc"
