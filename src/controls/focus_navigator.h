#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

// Arrow-key focus movement for the remote control: the nearest focusable,
// visible control in the pressed direction takes the focus.
class FocusNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static FocusNavigator *instance();
    static FocusNavigator *create(QQmlEngine *, QJSEngine *);
    // key is Qt.Key_Left/Right/Up/Down; returns whether the focus moved
    Q_INVOKABLE bool move(QQuickItem *from, int key);
    static QQuickItem *nearest(QQuickItem *from, int key);

private:
    FocusNavigator() = default;
};
