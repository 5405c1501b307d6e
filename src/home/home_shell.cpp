/*
 * Backs the home page's QML singleton. The platform getters read the shared settings value. Tab
 * index and floating-player video are kept in memory, and each setter signals only when the value
 * differs. start runs once: it creates the long-lived controllers that this build contains and
 * forwards setting changes as settingsChanged. On the next event-loop turn it installs the text
 * probe and calls showWelcome. showWelcome stores the running version and starts a one-second
 * timer, whose ticks count seven down to zero and then close the welcome toast.
 */
#include "home/home_shell.h"

#include "base/navigation.h"
#include "home/visible_text_probe.h"

#include "base/controller_registry.h"
#include "base/toast.h"
#include "base/trans_messages.h"
#include "storage/setting_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#if __has_include("sources/home_controller.h")
#include "sources/home_controller.h"
#define VORNA_HAS_HOME_CONTROLLER 1
#endif
#if __has_include("player/f_pip_controller.h")
#include "player/f_pip_controller.h"
#define VORNA_HAS_PIP_CONTROLLER 1
#endif

HomeShell::HomeShell()
{
    m_welcomeTimer.setInterval(1000);
    connect(&m_welcomeTimer, &QTimer::timeout, this, &HomeShell::tick);
}

HomeShell *HomeShell::instance()
{
    // Created on first call and never deleted, so C++ callers and QML share one pointer.
    static HomeShell *h = new HomeShell;
    return h;
}

HomeShell *HomeShell::create(QQmlEngine *, QJSEngine *)
{
    // CppOwnership keeps the QML engine from deleting the shared instance when it drops its
    // reference.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool HomeShell::isTVSet() const
{
    // False until choosePlatform has stored an answer, which lets QML decide whether to ask the
    // first-start question.
    return SettingValue().isTV.has_value();
}

bool HomeShell::isTV() const
{
    return SettingValue().isTV.value_or(false);
}

bool HomeShell::isShowTV() const
{
    return SettingValue().isShowTV;
}

bool HomeShell::isMainSource() const
{
    return SettingValue().isMainSource;
}

void HomeShell::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
}

void HomeShell::setLocalVideo(const std::optional<PlayUrlModel> &model)
{
    if (model == m_localVideo)
        return;
    m_localVideo = model;
    Q_EMIT localVideoChanged();
}

void HomeShell::start()
{
    // Without this guard a second call would connect settingChanged again and emit settingsChanged
    // twice per change.
    if (m_started)
        return;
    m_started = true;
#ifdef VORNA_HAS_HOME_CONTROLLER
    HomeController::instance();
#endif
    auto *settings = SettingController::instance();
    connect(settings, &SettingController::settingChanged, this, &HomeShell::settingsChanged);
#ifdef VORNA_HAS_PIP_CONTROLLER
    getOrPutController<FPiPController>([] { return new FPiPController; });
#endif
    // Emitted once here so bindings pick up the settings as they stand at start.
    Q_EMIT settingsChanged();
    // the home page is built before the window is shown; the sheet needs the window
    QTimer::singleShot(0, this, [this] {
        // A logic_error from the window lookup is swallowed so that showWelcome below still runs.
        try {
            VisibleTextProbe::installIfAsked(FF::window());
        } catch (const std::logic_error &) {
            // no window (tests that build the page alone)
        }
        showWelcome();
    });
}

void HomeShell::choosePlatform(bool tv)
{
    // The shared value is changed before updateSetting is called, and the signal then refreshes
    // the four properties bound to it.
    SettingValue().isTV = tv;
    SettingController::updateSetting();
    Q_EMIT settingsChanged();
}

void HomeShell::showWelcome()
{
    const QString version = QCoreApplication::applicationVersion();
    // Equal version strings skip the sheet, so it shows at most once per stored version.
    if (SettingValue().currentVersion == version)
        return;
    // Reset on every showing, so each countdown starts from seven one-second ticks.
    m_countdown = 7;
    Q_EMIT welcomeCountdownChanged();
    m_welcomeTimer.start();
    SettingChanges changes;
    changes.currentVersion = version;
    // The version is stored as soon as the sheet is shown, not when the countdown ends.
    SettingController::updateSetting(changes);
    Toast::showPresent(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Home/WelcomeView.qml")), {}, false, Toast::BottomCenter,
                       QStringLiteral("welcome"));
}

void HomeShell::tick()
{
    // qMax keeps the count from going below zero if a tick arrives after it has reached zero.
    m_countdown = qMax(0, m_countdown - 1);
    Q_EMIT welcomeCountdownChanged();
    // After seven ticks, about seven seconds, the timer stops and the toast opened under the same
    // key is dismissed.
    if (m_countdown == 0) {
        m_welcomeTimer.stop();
        Toast::dismiss(QStringLiteral("welcome"));
    }
}

QString HomeShell::pageUrl(const QString &url) const
{
    // Only the path is checked, prefixed with ':' to look it up among compiled-in resources; e.g.
    // qrc:/p/a.qml checks :/p/a.qml and returns the url unchanged if it exists.
    const QString path = QUrl(url).path();
    return QFile::exists(QLatin1Char(':') + path) ? url : QString();
}

QString HomeShell::welcomeText() const
{
    // The seconds left go in under the key second, so each re-read after welcomeCountdownChanged
    // shows the current count.
    return TransMessages::tr(QStringLiteral("updateDes"), {{QStringLiteral("second"), QString::number(m_countdown)}});
}
