#include "app/app_startup.h"

#include "app/media_engine.h"
#include "base/config.h"
#include "base/input_server.h"
#include "base/log.h"
#include "browse/browse_navigation.h"
#include "sources/choose_source_view.h"
#include "sources/home_controller.h"
#include "sources/video_sources_controller.h"
#include "storage/f_strorage.h"
#include "storage/play_progress.h"
#include "storage/setting_controller.h"
#include "storage/storage_init.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickStyle>
#include <clocale>

void AppStartup::beforeApplication()
{
    VornaLog::installMessageHandler();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void AppStartup::afterApplication(const QString &version)
{
    // libmpv needs the C numeric locale
    std::setlocale(LC_NUMERIC, "C");
    QGuiApplication::setApplicationName(QStringLiteral("vorna"));
    QGuiApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(QStringLiteral("vorna"));
}

AppStartup::AppStartup() = default;

AppStartup::~AppStartup()
{
    m_root.reset();
    if (m_localServe)
        InputServerHost::set(nullptr);
}

QString AppStartup::start(const Options &options)
{
    Config::documentsPath = options.documentsPath;
    QDir().mkpath(Config::documentsPath);
    FStrorage::setDirectory(Config::documentsPath);

    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    QString mediaError;
    if (!MediaEngine::ensureInitialized(&mediaError))
        return QStringLiteral("无法初始化播放引擎 (libmpv): ") + mediaError;

    HomeController::hiveRegisterAdapter();
    HomeController::registerFactory();
    // the error log behind the print hook, the settings behind the theme, the image cache
    installStorage(&m_engine);
    SettingController::instance();
    // the registered sources are read (and the built-ins stored) before the home page shows
    HomeController::instance();

    // created now, started only when a page needs it
    m_localServe = std::make_unique<LocalServe>(options.serve);
    InputServerHost::set(m_localServe.get());

    // a deep link only records, tests and shows the list; the user confirms what is installed
    MyApp::setSourceListImporter(&VideoSourcesController::importFromLink);
    BrowseNavigation::setSourcePickerHandler(&ChooseSourceView::show);
    BrowseNavigation::setCategoryEditorHandler(&ChooseClassView::showCategoryView);
    m_root = std::make_unique<MyApp>(&m_engine);
    m_root->build();
    m_window = m_root->showWindow();
    if (!m_window)
        return QStringLiteral("无法加载界面");
    m_window->installEventFilter(&m_selectKeys);
    m_root->start(options.instance, options.links);
    return {};
}

void AppStartup::finish()
{
    RealmVideoPlayProgress::shutdown();
}
