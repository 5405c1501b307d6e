/*
 * Keeps the stack of pushed pages in C++ and asks the attached QML StackView, through signals, to
 * show or remove them. push records the page before it emits; pop removes the page before it
 * emits, then releases the page's controllers and runs its result callback; pageGone covers pages
 * the view drops by itself. FF keeps a guarded pointer to the application window.
 */
#include "base/navigation.h"

#include "base/controller_registry.h"

namespace {
QPointer<QQuickWindow> &windowRef()
{
    static QPointer<QQuickWindow> w;
    return w;
}
} // namespace

FNavigation *FNavigation::instance()
{
    // Created once and never deleted; create() marks it C++-owned so the QML engine does not
    // delete it either.
    static FNavigation *n = new FNavigation;
    return n;
}

FNavigation *FNavigation::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

bool FNavigation::exists()
{
    return instance()->m_stack;
}

int FNavigation::currentPageId()
{
    const auto &pages = instance()->m_pages;
    return pages.isEmpty() ? 0 : pages.last().id;
}

int FNavigation::push(const QUrl &page, const QVariantMap &properties, QObject *context, ResultCallback onResult,
                      Transition transition)
{
    auto *n = instance();
    if (!n->m_stack)
        return 0;
    const int id = n->m_nextId++;
    // hasContext tells an absent context apart from one destroyed later, since the QPointer is
    // null in both cases.
    n->m_pages.append(Page{id, context, context != nullptr, std::move(onResult)});
    Q_EMIT n->depthChanged();
    Q_EMIT n->pushRequested(page, properties, id, transition);
    return id;
}

void FNavigation::pop(const QVariant &result)
{
    auto *n = instance();
    if (!n->m_stack || n->m_pages.isEmpty())
        return;
    Page page = n->m_pages.takeLast();
    Q_EMIT n->depthChanged();
    Q_EMIT n->popRequested(page.id);
    ControllerRegistry::instance()->pageRemoved(page.id);
    // With a context, the callback runs only while that context still lives.
    if (page.onResult && (!page.hasContext || page.context))
        page.onResult(result);
}

void FNavigation::attach(QQuickItem *stackView)
{
    m_stack = stackView;
}

int FNavigation::pushPage(const QString &url, const QVariantMap &properties, int transition)
{
    return push(QUrl(url), properties, nullptr, {}, Transition(transition));
}

void FNavigation::popPage(const QVariant &result)
{
    pop(result);
}

void FNavigation::pageGone(int pageId)
{
    // A page removed by the view itself (not through pop) still releases its controllers.
    for (int i = 0; i < m_pages.size(); ++i) {
        // Ids already taken by pop are not found here, so the view's later report does nothing and
        // controllers are released once. The result callback is never run from here.
        if (m_pages[i].id == pageId) {
            m_pages.removeAt(i);
            Q_EMIT depthChanged();
            ControllerRegistry::instance()->pageRemoved(pageId);
            return;
        }
    }
}

void FF::setWindow(QQuickWindow *window)
{
    windowRef() = window;
}

QQuickWindow *FF::window()
{
    if (!windowRef())
        throw std::logic_error("the application window does not exist yet");
    return windowRef();
}

QQuickWindow *FF::windowOrNull()
{
    return windowRef();
}

QSizeF FF::size()
{
    return window()->size();
}
