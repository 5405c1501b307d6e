/*
 * Connects the settings and the desktop appearance to the theme, locale and main window. build
 * re-applies the theme and orientation whenever the appearance or the settings change, but
 * installs locale, translations and fonts only on its first run. showWindow loads the main QML and
 * keeps orientation updated from then on. start defers analytics and command-line links to the
 * event loop. handleLink passes each accepted list address to the importer held in a
 * function-local static.
 */
#include "app/my_app.h"

#include "app/deep_link.h"
#include "base/build_config.h"
#include "base/config.h"
#include "base/log.h"
#include "base/navigation.h"
#include "base/settings_seam.h"
#include "base/theme_model.h"
#include "base/trans_messages.h"
#include "controls/controls_state.h"
#include "base/usage_analytics.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
// One importer shared by all MyApp objects. It is empty until setSourceListImporter is called, so
// links arriving before that are only logged.
std::function<void(const QString &)> &importer()
{
    static std::function<void(const QString &)> f;
    return f;
}
} // namespace

MyApp::MyApp(QQmlApplicationEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    // A colour-scheme change on the desktop or any settings change runs build again and re-applies
    // the theme.
    connect(&m_appearance, &PlatformAppearance::changed, this, &MyApp::build);
    connect(SettingsSeam::notifier(), &SettingsNotifier::changed, this, &MyApp::build);
}

void MyApp::setSourceListImporter(std::function<void(const QString &)> f)
{
    importer() = std::move(f);
}

void MyApp::start(SingleInstance *instance, const QStringList &initialLinks)
{
    // analytics start is not awaited; it records nothing here
    QTimer::singleShot(0, this, [] {
        UsageAnalytics::init(QString::fromLatin1(BuildConfig::analyticsKey1),
                             QString::fromLatin1(BuildConfig::analyticsKey2), QStringLiteral("A"), QString());
        UsageAnalytics::setPageCollectionEnabled(true);
    });
    // Links from later starts of the program arrive through this signal.
    if (instance)
        connect(instance, &SingleInstance::linkReceived, this, &MyApp::handleLink);
    for (const QString &link : initialLinks) {
        // Each command-line link is handled from the event loop, after the window has been shown.
        QTimer::singleShot(0, this, [this, link] { handleLink(link); });
    }
}

void MyApp::handleLink(const QString &link)
{
    const auto url = DeepLink::sourceListUrl(link);
    if (!url)
        return;
    qCInfo(lcApp).noquote() << "deep link accepted:" << *url;
    if (importer()) {
        importer()(*url);
        return;
    }
    qCInfo(lcApp) << "no source import available yet";
}

// The theme setting wins. Only System asks the desktop appearance, which uses the portal first and
// then the palette.
bool MyApp::resolvedDark() const
{
    const BaseSettings s = SettingsSeam::current();
    switch (ThemeModel::modeAt(s.theme)) {
    case ThemeMode::Light:
        return false;
    case ThemeMode::Dark:
        return true;
    case ThemeMode::System:
        break;
    }
    return m_appearance.isDark();
}

QLocale MyApp::resolvedLocale() const
{
    const BaseSettings s = SettingsSeam::current();
    // Both codes are needed. "zh" and "CN" give QLocale("zh_CN"); if either is empty, the system
    // locale is used.
    if (!s.languageCode.isEmpty() && !s.countryCode.isEmpty())
        return QLocale(s.languageCode + QLatin1Char('_') + s.countryCode);
    return QLocale::system();
}

void MyApp::build()
{
    const BaseSettings s = SettingsSeam::current();
    AppTheme::instance()->apply(resolvedDark(), ThemeModel::seedAt(s.colorIndex));
    // m_window is null until showWindow, so the first build skips orientation.
    if (m_window)
        Config::setLandscape(m_window->width() > m_window->height());
    if (!m_localeInstalled) {
        // later changes come from the language page, which switches the locale itself
        m_localeInstalled = true;
        const QLocale locale = resolvedLocale();
        QLocale::setDefault(locale);
        // the two tables, zh_CN as the fallback; qsTr and tr look up through them
        TransMessages::instance()->install(locale);
        ControlsState::loadFonts();
        QFont font = QGuiApplication::font();
        // The locale's text family comes first, with the previous family as fallback.
        font.setFamilies({ControlsState::textFamilyFor(locale.name()), font.family()});
        QGuiApplication::setFont(font);
        Q_EMIT localeResolved(locale);
    }
}

QQuickWindow *MyApp::showWindow()
{
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/App/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return nullptr;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return nullptr;
    FF::setWindow(m_window);
    // These flags replace any window flags set by the QML.
    m_window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowCloseButtonHint);
    m_window->setWindowStates(Qt::WindowNoState);
    m_window->resize(800, 600);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Subtracting half of 800x600 centres the window. A centre of (960,540) places the window
        // at (560,240).
        m_window->setPosition(area.center() - QPoint(400, 300));
    }
    // Landscape only when width exceeds height; a square window counts as portrait.
    auto updateOrientation = [this] { Config::setLandscape(m_window->width() > m_window->height()); };
    connect(m_window, &QWindow::widthChanged, this, updateOrientation);
    connect(m_window, &QWindow::heightChanged, this, updateOrientation);
    updateOrientation();
    m_window->show();
    m_window->requestActivate();
    return m_window;
}
