#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

// A desktop has no screen-brightness interface: a black layer over the window
// dims it instead. 1 is full brightness.
class ScreenBrightness : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
public:
    static ScreenBrightness *instance();
    static ScreenBrightness *create(QQmlEngine *, QJSEngine *);

    double value() const { return m_value; }
    void setValue(double value);
    // Strongest dimming at brightness 0, so the picture never goes fully black.
    static double dimOpacity(double value);

Q_SIGNALS:
    void valueChanged();

private:
    ScreenBrightness() = default;
    void ensureLayer();
    double m_value = 1.0;
    QPointer<QQuickItem> m_layer;
};
