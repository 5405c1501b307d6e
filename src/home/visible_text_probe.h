#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>

// With VORNA_PRINT_VISIBLE_TEXTS set, prints the texts visible in the window
// after every frame that changes them, as one line: "vorna-visible-texts <ms> <json list>"
// (ms since the process started). Lets start-up tests and benchmarks see the screen
// without reading pixels.
class VisibleTextProbe : public QObject
{
    Q_OBJECT
public:
    static void installIfAsked(QQuickWindow *window);
    static QStringList visibleTexts(QQuickWindow *window);

private:
    explicit VisibleTextProbe(QQuickWindow *window);
    void frame();
    QPointer<QQuickWindow> m_window;
    QStringList m_last;
};
