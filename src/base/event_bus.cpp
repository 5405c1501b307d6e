/*
 * A process-wide bus that calls the listeners registered under a string event name. Listeners
 * given a context object are skipped once that object is destroyed, but they stay in the list
 * until off() drops the whole event.
 */
#include "base/event_bus.h"

EventBus *EventBus::instance()
{
    static EventBus *b = new EventBus;
    return b;
}

void EventBus::on(const QString &event, QObject *context, Listener listener)
{
    // hasContext tells "no context given", which means always call, apart from "context since
    // destroyed", which means skip.
    instance()->m_listeners[event].append(Entry{context, context != nullptr, std::move(listener)});
}

void EventBus::off(const QString &event)
{
    instance()->m_listeners.remove(event);
}

void EventBus::emit(const QString &event, const QVariant &value)
{
    auto *bus = instance();
    auto it = bus->m_listeners.constFind(event);
    if (it == bus->m_listeners.constEnd())
        return;
    // Iterating a copy lets a listener call on() or off() for the same event during emit.
    const QList<Entry> copy = it.value();
    for (const Entry &e : copy) {
        if (e.hasContext && !e.context)
            continue;
        e.listener(value);
    }
}

int EventBus::listenerCount(const QString &event)
{
    return int(instance()->m_listeners.value(event).size());
}
