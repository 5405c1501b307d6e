/*
 * Keeps live controllers in a map keyed by type name and tag, and builds missing ones through
 * factories registered per type name. get() and getOrPutController look up a controller first and
 * create one only when the key is empty. put() ties each new controller to the page on top of the
 * navigator. pageRemoved(), remove() and clear() each take entries out of the map before closing
 * them. closeAndDelete runs onClose at most once and defers the deletion to the event loop.
 */
#include "base/controller_registry.h"

#include "base/log.h"
#include "base/navigation.h"

#include <atomic>

namespace {
// Atomic, so controllers built on different threads still get distinct serials, starting from 1.
std::atomic<quint64> nextSerial{1};
QHash<QString, ControllerRegistry::Factory> &factories()
{
    // A function-local static is built on first use, so registerFactory works even when it is
    // called from another file's static initialiser.
    static QHash<QString, ControllerRegistry::Factory> f;
    return f;
}
} // namespace

FController::FController(QObject *parent)
    : QObject(parent)
    , m_serial(nextSerial++)
{
}

FController::~FController() = default;

ControllerRegistry *ControllerRegistry::instance()
{
    static ControllerRegistry *r = new ControllerRegistry;
    return r;
}

ControllerRegistry *ControllerRegistry::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

FController *ControllerRegistry::find(const QString &type, const QString &tag) const
{
    auto it = m_items.constFind(key(type, tag));
    return it == m_items.constEnd() ? nullptr : it.value().data();
}

FController *ControllerRegistry::put(const QString &type, const QString &tag, FController *controller)
{
    if (!controller)
        return nullptr;
    // Controllers handed to QML through get() would otherwise be collected by the JS engine while
    // the map still points at them.
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    controller->m_ownerPage = FNavigation::currentPageId();
    m_items.insert(key(type, tag), controller);
    // Runs after the insert, so a find() of the same key inside onInit already returns this
    // controller.
    controller->onInit();
    return controller;
}

void ControllerRegistry::closeAndDelete(FController *c)
{
    // m_closed makes a second close of the same controller a no-op.
    if (!c || c->m_closed)
        return;
    c->m_closed = true;
    c->onClose();
    // Deferred deletion lets code that is still on the stack with this controller, such as the
    // caller of onClose, finish before the object goes.
    c->deleteLater();
}

void ControllerRegistry::remove(const QString &type, const QString &tag)
{
    auto it = m_items.find(key(type, tag));
    if (it == m_items.end())
        return;
    // The value is copied before erase() because erase() invalidates the iterator.
    QPointer<FController> c = it.value();
    m_items.erase(it);
    closeAndDelete(c);
}

void ControllerRegistry::pageRemoved(int pageId)
{
    if (pageId <= 0)
        return; // the home page lives for the run
    QList<QPointer<FController>> doomed;
    for (auto it = m_items.begin(); it != m_items.end();) {
        // Entries whose controller was already deleted elsewhere show up as null QPointers and are
        // purged here as well.
        if (!it.value() || it.value()->m_ownerPage == pageId) {
            doomed.append(it.value());
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    // The closing happens after the loop, so an onClose that touches the registry cannot disturb
    // the iteration.
    for (const auto &c : doomed)
        closeAndDelete(c);
}

void ControllerRegistry::clear()
{
    const auto all = m_items.values();
    // The map is emptied before any onClose runs, so re-entrant lookups find nothing half-closed.
    m_items.clear();
    for (const auto &c : all)
        closeAndDelete(c);
}

void ControllerRegistry::registerFactory(const QString &type, Factory factory)
{
    factories().insert(type, std::move(factory));
}

QObject *ControllerRegistry::get(const QString &type, const QString &tag)
{
    if (auto *c = find(type, tag))
        return c;
    auto it = factories().constFind(type);
    if (it == factories().constEnd()) {
        qCWarning(lcBase) << "no controller factory for" << type;
        return nullptr;
    }
    // A new controller belongs to the page that is current now. A factory returning null makes
    // put() return null.
    return put(type, tag, it.value()());
}
