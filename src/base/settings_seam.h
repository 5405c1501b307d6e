#pragma once
#include <QObject>
#include <QString>
#include <functional>

// What the base library reads of the settings record. The settings controller
// installs the real provider; until then the record's defaults apply.
struct BaseSettings
{
    int theme = 0;
    int colorIndex = 0;
    QString languageCode;
    QString countryCode;
    QString ignoreClass = QStringLiteral("福利#伦理#深夜#成人#午夜#性");
    bool isTV = false;
};

class SettingsNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // emitted by the provider whenever the record changes
    void changed();
};

namespace SettingsSeam {
void setProvider(std::function<BaseSettings()> provider);
BaseSettings current();
SettingsNotifier *notifier();
} // namespace SettingsSeam
