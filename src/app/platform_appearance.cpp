/*
 * Follows the desktop's colour-scheme preference through the settings portal on the session bus.
 * The constructor subscribes to SettingChanged and starts an asynchronous Read. Both paths end in
 * setPortalValue, which emits changed only when the mapped preference differs from the stored one.
 * isDark uses that preference when there is one, and otherwise the palette's window lightness.
 * Without a session bus nothing is read, and the palette alone decides.
 */
#include "app/platform_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

static const char *kService = "org.freedesktop.portal.Desktop";
static const char *kPath = "/org/freedesktop/portal/desktop";
static const char *kIface = "org.freedesktop.portal.Settings";

PlatformAppearance::PlatformAppearance(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kIface),
                    QStringLiteral("SettingChanged"), this,
                    SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    }
    refresh();
}

void PlatformAppearance::refresh()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage msg = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                      QString::fromLatin1(kIface), QStringLiteral("Read"));
    msg << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Asynchronous, with a 2000 ms timeout. The watcher is parented to this object and is deleted
    // once its reply arrives.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<QDBusVariant> reply = *w;
        w->deleteLater();
        // A failed reply, such as no portal or a timeout, leaves the stored preference unchanged.
        if (reply.isError())
            return;
        QVariant v = reply.value().variant();
        // Read wraps the value in one more variant
        if (v.canConvert<QDBusVariant>())
            v = v.value<QDBusVariant>().variant();
        setPortalValue(v.toUInt());
    });
}

void PlatformAppearance::onPortalSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
{
    if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        setPortalValue(value.variant().toUInt());
}

void PlatformAppearance::setPortalValue(uint value)
{
    // 1 prefers dark, 2 prefers light, 0 no preference
    std::optional<bool> next;
    if (value == 1)
        next = true;
    else if (value == 2)
        next = false;
    // Comparing the optionals means a repeated value, including a repeat of no preference, emits
    // nothing.
    if (next == m_portalDark)
        return;
    m_portalDark = next;
    Q_EMIT changed();
}

bool PlatformAppearance::isDark() const
{
    if (m_portalDark)
        return *m_portalDark;
    // Lightness runs from 0 to 255, and below 128 counts as dark. A window colour of #202020 has
    // lightness 32, so it is dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
