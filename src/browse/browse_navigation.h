#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <functional>

// Where the category page's header buttons lead: the source picker and category
// editor sheets (or a handler set by the application), and the search page by its
// QML address once it is built in.
class BrowseNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static BrowseNavigation *create(QQmlEngine *, QJSEngine *);
    static void setSourcePickerHandler(std::function<void()> f);
    static void setCategoryEditorHandler(std::function<void()> f);

    Q_INVOKABLE void openSourcePicker();
    Q_INVOKABLE void openCategoryEditor();
    Q_INVOKABLE void openSearch();
    // Pushes `page` when it exists, else a plain page titled `title`.
    static int openPage(const QString &page, const QVariantMap &properties, const QString &title);

private:
    BrowseNavigation() = default;
};
