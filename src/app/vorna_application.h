#pragma once
#include <QGuiApplication>

// Catches exceptions that escape an event handler: they are logged under
// "handleUncaughtError" with a stack trace and the program keeps running.
class VornaApplication : public QGuiApplication
{
    Q_OBJECT
public:
    VornaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    static void reportUncaught(const QString &error);
};

// The remote's select key, and Enter/Return on a focused button, activate the focused control.
class SelectKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
