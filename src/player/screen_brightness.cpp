/*
 * Implements the brightness singleton. setValue clamps its input to 0..1 and ignores unchanged
 * values. On the first change it builds a black QML rectangle over the window, then sets that
 * rectangle's opacity from dimOpacity.
 */
#include "player/screen_brightness.h"
#include "base/navigation.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <algorithm>

ScreenBrightness *ScreenBrightness::instance()
{
    static ScreenBrightness *one = new ScreenBrightness;
    return one;
}

ScreenBrightness *ScreenBrightness::create(QQmlEngine *, QJSEngine *)
{
    // The one instance is never deleted, so QML is told it does not own it and must not delete it.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

double ScreenBrightness::dimOpacity(double value)
{
    // Example: value 0.4 gives (1 - 0.4) * 0.85 = 0.51, and value 0 gives 0.85.
    return (1.0 - std::clamp(value, 0.0, 1.0)) * 0.85;
}

void ScreenBrightness::setValue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    // Adding 1 to both sides keeps qFuzzyCompare meaningful near zero, where comparing against 0
    // directly would not work.
    if (qFuzzyCompare(value + 1, m_value + 1))
        return;
    m_value = value;
    ensureLayer();
    // Without a window the value is still stored and announced, and the layer is tried again on
    // the next change.
    if (m_layer)
        m_layer->setOpacity(dimOpacity(m_value));
    Q_EMIT valueChanged();
}

void ScreenBrightness::ensureLayer()
{
    if (m_layer)
        return;
    QQuickWindow *window = FF::windowOrNull();
    if (!window)
        return;
    QQmlEngine *engine = qmlEngine(window);
    if (!engine)
        engine = qmlEngine(window->contentItem());
    // Falls back to the engine of the content item's first child when neither the window nor its
    // content item has one.
    if (!engine && !window->contentItem()->childItems().isEmpty())
        engine = qmlEngine(window->contentItem()->childItems().constFirst());
    if (!engine)
        return;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nRectangle { anchors.fill: parent; color: \"black\"; z: 1000000; enabled: false }",
                      QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item)
        return;
    // setParent gives the content item ownership, and setParentItem puts the rectangle into its
    // visual tree.
    item->setParent(window->contentItem());
    item->setParentItem(window->contentItem());
    m_layer = item;
}
