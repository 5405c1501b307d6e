/*
 * Starts the application. Any command-line links are handed to an already running instance, and
 * the process exits if that works. Otherwise it listens for later instances and runs the normal
 * start-up. A non-empty failure text from start-up is printed and shown in a small fallback
 * window, and the process then exits with 1.
 */
#include "app/app_startup.h"
#include "app/single_instance.h"
#include "app/termination.h"
#include "app/vorna_application.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <cstdio>

#include "vorna_qml_plugins.h"

static int showFatal(QQmlApplicationEngine &engine, const QString &text)
{
    fprintf(stderr, "%s\n", qPrintable(text));
    engine.loadData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                      "ApplicationWindow { visible: true; width: 520; height: 160; title: \"vorna\"\n"
                                      "  property string message\n"
                                      "  Label { anchors.fill: parent; anchors.margins: 18; wrapMode: Text.Wrap; text: message }\n"
                                      "}\n"));
    if (!engine.rootObjects().isEmpty())
        engine.rootObjects().constFirst()->setProperty("message", text);
    // Runs the event loop so the message stays up until the window is closed; the exit code is 1
    // whatever exec returns.
    QGuiApplication::exec();
    return 1;
}

int main(int argc, char *argv[])
{
    AppStartup::beforeApplication();
    VornaApplication app(argc, argv);
    AppStartup::afterApplication(QStringLiteral(VORNA_VERSION));

    const QStringList links = QGuiApplication::arguments().mid(1);
    SingleInstance instance;
    if (instance.forwardToRunning(links))
        return 0;
    instance.listen();
    Termination::install();

    AppStartup startup;
    AppStartup::Options options;
    options.documentsPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    options.instance = &instance;
    options.links = links;
    const QString failure = startup.start(options);
    if (!failure.isEmpty())
        return showFatal(startup.engine(), failure);
    const int rc = QGuiApplication::exec();
    // finish runs only after the event loop returns, and the loop's exit code is passed on.
    startup.finish();
    return rc;
}
