#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <functional>

// Where the category page's header buttons lead. The pages behind them belong to
// other folders; each opens its page by QML address once it exists, or a handler
// set by the application.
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
