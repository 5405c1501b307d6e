#pragma once
#include "storage/live_source.h"
#include "storage/realm_store.h"
#include "storage/video_host_source.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The one settings record. Its two current sources are its own copies.
struct SettingRealm
{
    Q_GADGET
    QML_VALUE_TYPE(settingRealm)
    Q_PROPERTY(qint64 colorIndex MEMBER colorIndex)
    Q_PROPERTY(QVariant currentLiveSource READ currentLiveSourceValue)
    Q_PROPERTY(QVariant currentSource READ currentSourceValue)
    Q_PROPERTY(QString currentVersion MEMBER currentVersion)
    Q_PROPERTY(bool favoriteIsFirst MEMBER favoriteIsFirst)
    Q_PROPERTY(QString ignoreClass MEMBER ignoreClass)
    Q_PROPERTY(QString ignoreVersion MEMBER ignoreVersion)
    Q_PROPERTY(bool isFilterAd MEMBER isFilterAd)
    Q_PROPERTY(bool isMainSource MEMBER isMainSource)
    Q_PROPERTY(bool isSaveBrowserHistory MEMBER isSaveBrowserHistory)
    Q_PROPERTY(bool isSaveErrorLog MEMBER isSaveErrorLog)
    Q_PROPERTY(bool isShowAdult MEMBER isShowAdult)
    Q_PROPERTY(bool isShowTV MEMBER isShowTV)
    Q_PROPERTY(QVariant isTV READ isTVValue)
    Q_PROPERTY(bool hasPassword READ hasPassword)
    Q_PROPERTY(qint64 theme MEMBER theme)
    Q_PROPERTY(QString languageCode MEMBER languageCode)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
public:
    qint64 colorIndex = 0;
    std::optional<LiveSourceRealm> currentLiveSource;
    std::optional<VideoHostSourceRealm> currentSource;
    QString currentVersion;
    bool favoriteIsFirst = true;
    QString ignoreClass = QStringLiteral("福利#伦理#深夜#成人#午夜#性");
    QString ignoreVersion;
    bool isFilterAd = false;
    bool isMainSource = true;
    bool isSaveBrowserHistory = true;
    bool isSaveErrorLog = false;
    bool isShowAdult = false;
    bool isShowTV = true;
    std::optional<bool> isTV; // null until the first-start question was answered
    QString password;         // salted digest; empty: no lock
    qint64 theme = 0;
    QString languageCode;
    QString countryCode;

    QVariant currentLiveSourceValue() const;
    QVariant currentSourceValue() const;
    QVariant isTVValue() const { return isTV ? QVariant(*isTV) : QVariant(); }
    bool hasPassword() const { return !password.isEmpty(); }
    bool operator==(const SettingRealm &) const = default;
};
Q_DECLARE_METATYPE(SettingRealm)

// The fields that updateSetting and copyWith take by name; unset keeps the record's own.
struct SettingChanges
{
    std::optional<LiveSourceRealm> currentLiveSource;
    std::optional<VideoHostSourceRealm> currentSource;
    std::optional<QString> currentVersion;
    std::optional<bool> isFilterAd;
    std::optional<bool> isMainSource;
    std::optional<bool> isSaveBrowserHistory;
    std::optional<bool> isSaveErrorLog;
    std::optional<bool> isShowTV;
};

namespace SettingModel {
SettingRealm copyWith(const SettingRealm &setting, const SettingChanges &changes = {});
// A copy of the current source, or the first built-in source.
VideoHostSourceRealm curVideoHostReadOnly(const SettingRealm &setting);
LiveSourceRealm curLiveReadOnly(const SettingRealm &setting);
// Every default, with the first built-in video and live source as current sources.
SettingRealm defaultSetting();
const RealmTable &table();
} // namespace SettingModel

// File "Setting": one settings record and the copies of its two current sources.
class RealmSetting : public RealmStore
{
public:
    RealmSetting();
    static RealmConfig storeConfig();

    // The stored record; when there is none, the default record. On a failure
    // the default record together with the failure: never to be written back.
    StoreResult<SettingRealm> getSetting();
    // Replaces the stored record and its source copies by copies of `setting`, in one transaction.
    StoreStatus updateSetting(const SettingRealm &setting);
};
