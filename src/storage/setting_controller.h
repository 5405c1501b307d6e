#pragma once
#include "base/controller_registry.h"
#include "storage/player_config.h"
#include "storage/setting_realm.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

// Holds the settings record and the player settings for the whole run and is
// the only way they change; every new value is stored at once.
class SettingController : public FController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from the controller registry")
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY appVersionChanged)
    Q_PROPERTY(QString cacheSize READ cacheSize NOTIFY cacheSizeChanged)
    Q_PROPERTY(SettingRealm setting READ settingValue NOTIFY settingChanged)
    Q_PROPERTY(PlayerConfigData playerConfig READ playerConfigValue NOTIFY playerConfigChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY settingChanged)
public:
    explicit SettingController(QObject *parent = nullptr);
    ~SettingController() override;

    // Gets or creates the registered controller.
    static SettingController *instance();

    void onInit() override;
    void onClose() override;

    // The current records; a writer may change fields in place and then call
    // updateSetting() / updatePlayerConfig() without arguments.
    SettingRealm &setting() { return m_setting; }
    PlayerConfigData &playerConfig() { return m_playerConfig; }
    SettingRealm settingValue() const { return m_setting; }
    PlayerConfigData playerConfigValue() const { return m_playerConfig; }
    QString appVersion() const { return m_appVersion; }
    QString cacheSize() const { return m_cacheSize; }
    // True once the stored record was read; a failed read keeps this false and
    // nothing is written over the file it could not read.
    bool isLoaded() const { return m_loaded; }

    static void updateSetting(const SettingChanges &changes = {});
    static void updatePlayerConfig();
    static void checkVersion(std::optional<bool> showToast = std::nullopt);

    // Called with a copy of a newly passed current source.
    std::function<void(const VideoHostSourceRealm &)> onSourceChanged;

    // QML: fields of the settings record by name, then one updateSetting.
    Q_INVOKABLE void update(const QVariantMap &fields);
    Q_INVOKABLE void updatePlayer(const QVariantMap &fields);
    Q_INVOKABLE void checkVersionNow() { checkVersion(); }
    Q_INVOKABLE void refreshCacheSize();
    Q_INVOKABLE void clearImageCache();
    // Log page: whether there is anything to export (shows "暂无日志~" when not).
    Q_INVOKABLE bool hasLogs();
    Q_INVOKABLE bool exportLog(const QUrl &file);
    Q_INVOKABLE bool clearLog();

Q_SIGNALS:
    void appVersionChanged();
    void cacheSizeChanged();
    void settingChanged();
    void playerConfigChanged();

private:
    void putSetting(SettingRealm value);
    void awaitInit();

    SettingRealm m_setting;
    PlayerConfigData m_playerConfig;
    QString m_appVersion;
    QString m_cacheSize;
    bool m_loaded = false;
    bool m_playerLoaded = false;
    bool m_subscribed = false;
};

// The current settings record of the registered controller (created when needed).
SettingRealm &SettingValue();
PlayerConfigData &PlayerConfigValue();
