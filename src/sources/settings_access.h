#pragma once
#include "storage/video_host_source.h"

#include <QString>

// The few settings the source pages read and write, through the settings controller.
namespace SettingsAccess {
// The stored lock-password digest; empty: no lock.
QString password();
void setPassword(const QString &digest);
QString currentSourceApi();
void setCurrentSource(const VideoHostSourceRealm &source);
// The settings controller, whose settingChanged fires on every change.
QObject *notifier();
} // namespace SettingsAccess
