#pragma once
#include "player/play_url_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <optional>

// The home page's state: the first-start question, the tabs, the welcome sheet
// and the video of the floating player.
class HomeShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isTVSet READ isTVSet NOTIFY settingsChanged)
    Q_PROPERTY(bool isTV READ isTV NOTIFY settingsChanged)
    Q_PROPERTY(bool isShowTV READ isShowTV NOTIFY settingsChanged)
    Q_PROPERTY(bool isMainSource READ isMainSource NOTIFY settingsChanged)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(int welcomeCountdown READ welcomeCountdown NOTIFY welcomeCountdownChanged)
    Q_PROPERTY(bool hasLocalVideo READ hasLocalVideo NOTIFY localVideoChanged)
    Q_PROPERTY(QVariantMap localVideo READ localVideoMap NOTIFY localVideoChanged)
public:
    static HomeShell *instance();
    static HomeShell *create(QQmlEngine *, QJSEngine *);

    bool isTVSet() const;
    bool isTV() const;
    bool isShowTV() const;
    bool isMainSource() const;
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    int welcomeCountdown() const { return m_countdown; }

    // The floating player shows over the home page while this is set.
    const std::optional<PlayUrlModel> &localVideo() const { return m_localVideo; }
    void setLocalVideo(const std::optional<PlayUrlModel> &model);
    bool hasLocalVideo() const { return m_localVideo.has_value(); }
    // The model as a map for QML; empty while none is set.
    QVariantMap localVideoMap() const { return m_localVideo ? m_localVideo->toVariant() : QVariantMap(); }
    Q_INVOKABLE void showLocalVideo(const QVariantMap &model) { setLocalVideo(PlayUrlModel::fromVariant(model)); }
    Q_INVOKABLE void clearLocalVideo() { setLocalVideo(std::nullopt); }

    // Creates the controllers that live as long as the home page.
    Q_INVOKABLE void start();
    // The first-start answer.
    Q_INVOKABLE void choosePlatform(bool isTV);
    // Shows the welcome sheet once per application version.
    Q_INVOKABLE void showWelcome();
    // The page at `url` when it is built into the application, else "".
    Q_INVOKABLE QString pageUrl(const QString &url) const;
    // Welcome text with the seconds left.
    Q_INVOKABLE QString welcomeText() const;

Q_SIGNALS:
    void settingsChanged();
    void tabIndexChanged();
    void welcomeCountdownChanged();
    void localVideoChanged();

private:
    HomeShell();
    void tick();
    int m_tabIndex = 0;
    int m_countdown = 7;
    bool m_started = false;
    QTimer m_welcomeTimer;
    std::optional<PlayUrlModel> m_localVideo;
};
