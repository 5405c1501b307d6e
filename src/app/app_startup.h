#pragma once
#include "app/my_app.h"
#include "app/vorna_application.h"
#include "player/local_serve.h"

#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <memory>

class SingleInstance;

// The start-up order of the application, shared by main() and the
// whole-application tests so that both run the same wiring.
class AppStartup
{
public:
    struct Options
    {
        QString documentsPath;         // root of the database files and boxes
        LocalServe::Options serve;     // where the local servers bind
        SingleInstance *instance = nullptr;
        QStringList links;             // deep links given on the command line
    };

    // Before the application object: the print hook, OpenGL for the video surface, the control style.
    static void beforeApplication();
    // Right after the application object: the C numeric locale libmpv needs, the names.
    static void afterApplication(const QString &version);

    AppStartup();
    ~AppStartup();

    // Documents folder, media engine, stores, registered sources, local servers,
    // the wiring between folders, then the window. Empty on success, else the
    // text to show instead of the window.
    QString start(const Options &options);
    // What the run leaves behind: pending play positions are written.
    void finish();

    QQmlApplicationEngine &engine() { return m_engine; }
    QQuickWindow *window() const { return m_window; }
    MyApp *root() const { return m_root.get(); }
    LocalServe *localServe() const { return m_localServe.get(); }

private:
    // destroyed in reverse: the window's root first, the engine last
    QQmlApplicationEngine m_engine;
    std::unique_ptr<LocalServe> m_localServe;
    SelectKeyFilter m_selectKeys;
    std::unique_ptr<MyApp> m_root;
    QPointer<QQuickWindow> m_window;
};
