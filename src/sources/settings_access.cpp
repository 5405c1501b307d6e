/*
 * Thin functions over the settings controller: reads come from SettingValue(), the password is
 * written in place and then updateSetting() is called with no argument, and the current source
 * goes through a SettingChanges record.
 */
#include "sources/settings_access.h"

#include "storage/setting_controller.h"

namespace SettingsAccess {

QString password()
{
    return SettingValue().password;
}

void setPassword(const QString &digest)
{
    SettingValue().password = digest;
    SettingController::updateSetting();
}

QString currentSourceApi()
{
    return SettingModel::curVideoHostReadOnly(SettingValue()).api;
}

void setCurrentSource(const VideoHostSourceRealm &source)
{
    SettingChanges changes;
    changes.currentSource = source;
    SettingController::updateSetting(changes);
}

QObject *notifier()
{
    return SettingController::instance();
}

} // namespace SettingsAccess
