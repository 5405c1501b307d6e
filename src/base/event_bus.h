#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

// A named-event bus. Listeners are bound to a context object and dropped when it goes.
class EventBus : public QObject
{
    Q_OBJECT
public:
    using Listener = std::function<void(const QVariant &)>;
    static EventBus *instance();

    static void on(const QString &event, QObject *context, Listener listener);
    // Drops every listener of the event.
    static void off(const QString &event);
    // Calls the event's listeners in the order they were added, over a copy of
    // the list taken before the first call.
    static void emit(const QString &event, const QVariant &value);
    static int listenerCount(const QString &event);

private:
    EventBus() = default;
    struct Entry
    {
        QPointer<QObject> context;
        bool hasContext;
        Listener listener;
    };
    QHash<QString, QList<Entry>> m_listeners;
};
