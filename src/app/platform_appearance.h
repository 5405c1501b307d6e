#pragma once
#include <QDBusVariant>
#include <QObject>
#include <optional>

// The desktop's light/dark preference from the settings portal, falling back to the palette.
class PlatformAppearance : public QObject
{
    Q_OBJECT
public:
    explicit PlatformAppearance(QObject *parent = nullptr);
    bool isDark() const;
    void refresh();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onPortalSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    void setPortalValue(uint value);
    std::optional<bool> m_portalDark;
};
