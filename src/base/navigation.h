#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>
#include <QVariant>
#include <functional>
#include <stdexcept>

// Page push and pop on the one navigator (a QML StackView that attaches itself).
// Page ids are serials; 0 is the home page. A pushed page is the current page
// before its QML is created, so controllers it creates belong to it.
class FNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
public:
    enum Transition { SlideRight = 0, Fade = 1 };
    Q_ENUM(Transition)
    using ResultCallback = std::function<void(const QVariant &)>;

    static FNavigation *instance();
    static FNavigation *create(QQmlEngine *, QJSEngine *);

    static bool exists();
    static int currentPageId();
    // Opens `page` (a QML url) with `properties`; `onResult` runs (bound to `context`)
    // with what the page is closed with. Returns the page id, or 0 before the navigator exists.
    static int push(const QUrl &page, const QVariantMap &properties = {}, QObject *context = nullptr,
                    ResultCallback onResult = {}, Transition transition = SlideRight);
    static void pop(const QVariant &result = {});
    int depth() const { return int(m_pages.size()); }


    // QML side
    Q_INVOKABLE void attach(QQuickItem *stackView);
    Q_INVOKABLE int pushPage(const QString &url, const QVariantMap &properties = {}, int transition = 0);
    Q_INVOKABLE void popPage(const QVariant &result = QVariant());
    // Called with the page id by the StackView once a popped page is gone.
    Q_INVOKABLE void pageGone(int pageId);

Q_SIGNALS:
    void pushRequested(const QUrl &url, const QVariantMap &properties, int pageId, int transition);
    void popRequested(int pageId);
    void depthChanged();

private:
    FNavigation() = default; // QML must use create(), not a second instance
    struct Page
    {
        int id;
        QPointer<QObject> context;
        bool hasContext;
        ResultCallback onResult;
    };
    QPointer<QQuickItem> m_stack;
    QList<Page> m_pages;
    int m_nextId = 1;
};

// Handles on the running application: its window and size.
class FF
{
public:
    static void setWindow(QQuickWindow *window);
    static QQuickWindow *window(); // throws std::logic_error before the window exists
    static QQuickWindow *windowOrNull(); // nullptr before the window exists
    static QSizeF size();
    static qreal width() { return size().width(); }
    static qreal height() { return size().height(); }
};
