#pragma once
#include "app/platform_appearance.h"
#include "app/single_instance.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <functional>

// The application root: theme, colour scheme and locale from the settings,
// the main window, deep links and usage analytics.
class MyApp : public QObject
{
    Q_OBJECT
public:
    explicit MyApp(QQmlApplicationEngine *engine, QObject *parent = nullptr);

    // Root state start: platform events, analytics, deep links.
    void start(SingleInstance *instance, const QStringList &initialLinks);
    // Rebuild: theme, orientation, locale. Runs at start and on every appearance change.
    void build();
    // Loads the main QML and shows the window 800x600, centred on the screen under the pointer.
    QQuickWindow *showWindow();

    void handleLink(const QString &link);
    // The source-list import plugs in here; until then a link's address is only logged.
    static void setSourceListImporter(std::function<void(const QString &url)> importer);

    bool resolvedDark() const;
    QLocale resolvedLocale() const;

Q_SIGNALS:
    void localeResolved(const QLocale &locale);

private:
    QQmlApplicationEngine *m_engine;
    PlatformAppearance m_appearance;
    QPointer<QQuickWindow> m_window;
    bool m_localeInstalled = false;
};
