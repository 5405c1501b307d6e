#pragma once
// Finding and driving items of the detail views by the visual tree (view
// delegates have no object parent) with real mouse and key events.
#include "quick_items.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace DetailSheets {
inline bool shown(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    return true;
}

// `name` ending in "*" matches every object name that starts with the rest
inline QList<QQuickItem *> allNamed(QQuickItem *root, const QString &name)
{
    const bool prefix = name.endsWith(QLatin1Char('*'));
    return TestSupport::visibleItems(root, [&](QQuickItem *c) {
        return prefix ? c->objectName().startsWith(name.chopped(1)) : c->objectName() == name;
    });
}

inline QQuickItem *named(QQuickItem *root, const QString &name)
{
    const auto all = allNamed(root, name);
    return all.isEmpty() ? nullptr : all.constFirst();
}

// Visible texts under `root`, in tree order.
inline void texts(QQuickItem *root, QStringList &out)
{
    for (QQuickItem *c : root->childItems()) {
        if (!c->isVisible())
            continue;
        if (c->inherits("QQuickText"))
            out.append(c->property("text").toString());
        texts(c, out);
    }
}

inline QStringList textsOf(QQuickItem *root)
{
    QStringList out;
    if (root)
        texts(root, out);
    return out;
}

inline bool click(QQuickItem *item)
{
    // let layouts that changed with the last action place their items first
    QTest::qWait(50);
    if (!item || !item->window() || !shown(item))
        return false;
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, p.toPoint());
    return true;
}

// A key straight to the item, as a wheel with the focus receives it.
inline void key(QQuickItem *item, Qt::Key k, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &release);
    }
}
} // namespace DetailSheets
