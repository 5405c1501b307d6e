#include "app/media_engine.h"
#include "app/my_app.h"
#include "app/single_instance.h"
#include "app/termination.h"
#include "app/vorna_application.h"
#include "base/config.h"
#include "base/input_server.h"
#include "base/log.h"
#include "player/local_serve.h"
#include "browse/browse_navigation.h"
#include "sources/choose_source_view.h"
#include "sources/home_controller.h"
#include "sources/video_sources_controller.h"
#include "storage/f_strorage.h"
#include "storage/play_progress.h"
#include "storage/setting_controller.h"
#include "storage/storage_init.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <clocale>
#include <cstdio>

#include "vorna_qml_plugins.h"

static int showFatal(QQmlApplicationEngine &engine, const QString &text)
{
    fprintf(stderr, "%s\n", qPrintable(text));
    engine.loadData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                      "ApplicationWindow { visible: true; width: 520; height: 160; title: \"vorna\"\n"
                                      "  property string message\n"
                                      "  Label { anchors.fill: parent; anchors.margins: 18; wrapMode: Text.Wrap; text: message }\n"
                                      "}\n"));
    if (!engine.rootObjects().isEmpty())
        engine.rootObjects().constFirst()->setProperty("message", text);
    QGuiApplication::exec();
    return 1;
}

int main(int argc, char *argv[])
{
    VornaLog::installMessageHandler();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    VornaApplication app(argc, argv);
    // libmpv needs the C numeric locale
    std::setlocale(LC_NUMERIC, "C");
    QGuiApplication::setApplicationName(QStringLiteral("vorna"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VORNA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("vorna"));

    const QStringList links = QGuiApplication::arguments().mid(1);
    SingleInstance instance;
    if (instance.forwardToRunning(links))
        return 0;
    instance.listen();
    Termination::install();

    Config::documentsPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(Config::documentsPath);
    FStrorage::setDirectory(Config::documentsPath);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    QString mediaError;
    if (!MediaEngine::ensureInitialized(&mediaError))
        return showFatal(engine, QStringLiteral("无法初始化播放引擎 (libmpv): ") + mediaError);

    HomeController::hiveRegisterAdapter();
    HomeController::registerFactory();
    // the error log behind the print hook, the settings behind the theme, the image cache
    installStorage(&engine);
    SettingController::instance();
    // the registered sources are read (and the built-ins stored) before the home page shows
    HomeController::instance();

    // created now, started only when a page needs it
    LocalServe localServe;
    InputServerHost::set(&localServe);

    SelectKeyFilter selectKeys;
    // a deep link only records, tests and shows the list; the user confirms what is installed
    MyApp::setSourceListImporter(&VideoSourcesController::importFromLink);
    BrowseNavigation::setSourcePickerHandler(&ChooseSourceView::show);
    BrowseNavigation::setCategoryEditorHandler(&ChooseClassView::showCategoryView);
    MyApp root(&engine);
    root.build();
    QQuickWindow *window = root.showWindow();
    if (!window)
        return showFatal(engine, QStringLiteral("无法加载界面"));
    window->installEventFilter(&selectKeys);
    root.start(&instance, links);
    const int rc = QGuiApplication::exec();
    RealmVideoPlayProgress::shutdown();
    return rc;
}
