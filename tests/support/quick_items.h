#pragma once
// Finding items of a running Qt Quick scene. The visual tree is walked, since
// view delegates have no object parent; items that are not visible are
// skipped with everything below them.
#include <QList>
#include <QQuickItem>
#include <QString>
#include <functional>

namespace TestSupport {
inline void collectVisible(QQuickItem *item, const std::function<bool(QQuickItem *)> &match, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    for (QQuickItem *c : item->childItems()) {
        if (!c->isVisible())
            continue;
        if (match(c))
            out.append(c);
        collectVisible(c, match, out);
    }
}

inline QList<QQuickItem *> visibleItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    QList<QQuickItem *> out;
    collectVisible(root, match, out);
    return out;
}

// Visible items with this object name, in tree order.
inline QList<QQuickItem *> visibleNamed(QQuickItem *root, const QString &name)
{
    return visibleItems(root, [&name](QQuickItem *i) { return i->objectName() == name; });
}
} // namespace TestSupport
