/*
 * VornaApplication catches exceptions that escape event delivery, logs them with a stack trace and
 * returns false, so the event loop keeps running. SelectKeyFilter turns Select, Return and Enter
 * key events on a focused item that has a clicked() signal into Space key events, which that item
 * then handles.
 */
#include "app/vorna_application.h"

#include "base/log.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <exception>

VornaApplication::VornaApplication(int &argc, char **argv)
    : QGuiApplication(argc, argv)
{
}

void VornaApplication::reportUncaught(const QString &error)
{
    const QString trace = VornaLog::stackTrace();
    VornaLog::write(QStringLiteral("handleUncaughtError"), trace);
    fprintf(stderr, "%s %s\n", qPrintable(error), qPrintable(trace));
    fflush(stderr);
}

bool VornaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportUncaught(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUncaught(QStringLiteral("unknown error"));
    }
    return false;
}

static bool isActivationKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool SelectKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Auto-repeat is ignored, so holding the key does not repeat the activation.
    if (!isActivationKey(key->key()) || key->isAutoRepeat())
        return false;
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window)
        return false;
    QQuickItem *focus = window->activeFocusItem();
    // buttons have clicked(); text fields keep their own Enter handling
    if (!focus || focus->metaObject()->indexOfSignal("clicked()") < 0)
        return false;
    // Items with an acceptableInput property keep their own Return and Enter handling; Select is
    // still converted for them.
    if (key->key() != Qt::Key_Select && focus->metaObject()->indexOfProperty("acceptableInput") >= 0)
        return false;
    // A Space event of the same press or release type and modifiers goes to the focused item.
    // Returning true consumes the original key.
    QKeyEvent space(event->type(), Qt::Key_Space, key->modifiers(), QStringLiteral(" "));
    QCoreApplication::sendEvent(focus, &space);
    return true;
}
