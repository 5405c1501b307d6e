/*
 * Moves keyboard focus between QML controls by geometry. nearest walks the whole item tree of the
 * source item's window and keeps every visible, enabled, tab-focusable item of non-zero size. It
 * drops items hidden through an ancestor or clipped away, then scores the rest lying in the
 * pressed direction by the distance along the axis plus three times the sideways offset of their
 * centres. move gives the lowest-scoring item focus with a tab focus reason. A null source, an
 * item without a window, an unknown key or no candidate leaves focus alone and returns false.
 */
#include "controls/focus_navigator.h"

#include <QQuickWindow>
#include <limits>

namespace {
bool shown(QQuickItem *item)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        // Walks the parents too, so an item is rejected when any ancestor is hidden, nearly
        // transparent or disabled; collect checks enabled state only on the item itself.
        if (!p->isVisible() || p->opacity() <= 0.01 || !p->isEnabled())
            return false;
    }
    return true;
}

// clipped away by a scrolling ancestor?
bool insideClips(QQuickItem *item, const QRectF &scene)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        // a scrolling view can bring its content into sight
        if (p->clip() && !p->inherits("QQuickFlickable")) {
            const QRectF box = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
            if (!box.intersects(scene))
                return false;
        }
    }
    return true;
}

void collect(QQuickItem *root, QQuickItem *from, QList<QQuickItem *> &out)
{
    const auto children = root->childItems();
    for (QQuickItem *c : children) {
        if (!c->isVisible() || c->opacity() <= 0.01)
            continue;
        // from is left out but still descended into, so controls nested inside the current one
        // stay reachable.
        if (c != from && c->activeFocusOnTab() && c->isEnabled() && c->width() > 0 && c->height() > 0)
            out.append(c);
        collect(c, from, out);
    }
}
} // namespace

FocusNavigator *FocusNavigator::instance()
{
    static FocusNavigator *n = new FocusNavigator;
    return n;
}

FocusNavigator *FocusNavigator::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QQuickItem *FocusNavigator::nearest(QQuickItem *from, int key)
{
    if (!from || !from->window())
        return nullptr;
    QList<QQuickItem *> candidates;
    collect(from->window()->contentItem(), from, candidates);
    const QRectF a = from->mapRectToScene(QRectF(0, 0, from->width(), from->height()));
    const QPointF ac = a.center();
    QQuickItem *best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (QQuickItem *c : candidates) {
        if (!shown(c))
            continue;
        const QRectF b = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
        // A candidate whose scene box fully covers the current one, such as an enclosing
        // container, is skipped.
        if (!insideClips(c, b) || b.contains(a))
            continue;
        const QPointF bc = b.center();
        double along = 0, across = 0;
        switch (key) {
        case Qt::Key_Left:
            // A candidate passes if its right edge is no more than 1 px past the current left edge
            // or its centre lies left of the current centre; the other three keys mirror this
            // test.
            if (b.right() > a.left() + 1 && bc.x() >= ac.x())
                continue;
            along = ac.x() - bc.x();
            across = std::abs(bc.y() - ac.y());
            break;
        case Qt::Key_Right:
            if (b.left() < a.right() - 1 && bc.x() <= ac.x())
                continue;
            along = bc.x() - ac.x();
            across = std::abs(bc.y() - ac.y());
            break;
        case Qt::Key_Up:
            if (b.bottom() > a.top() + 1 && bc.y() >= ac.y())
                continue;
            along = ac.y() - bc.y();
            across = std::abs(bc.x() - ac.x());
            break;
        case Qt::Key_Down:
            if (b.top() < a.bottom() - 1 && bc.y() <= ac.y())
                continue;
            along = bc.y() - ac.y();
            across = std::abs(bc.x() - ac.x());
            break;
        default:
            // Any other key ends the search with no target.
            return nullptr;
        }
        // Drops candidates whose centre is not strictly ahead of the current centre, which the
        // one-pixel edge tolerance can let through.
        if (along <= 0)
            continue;
        // a control in line with the current one wins over a nearer one off to the side
        const double score = along + 3 * across;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

bool FocusNavigator::move(QQuickItem *from, int key)
{
    QQuickItem *target = nearest(from, key);
    if (!target)
        return false;
    target->forceActiveFocus(Qt::TabFocusReason);
    return true;
}
