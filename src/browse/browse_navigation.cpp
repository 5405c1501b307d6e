/*
 * Routes the category header buttons. The source picker and category editor use a handler
 * installed by the application when one is set, else the built-in sheet. Pages are pushed by their
 * resource path.
 */
#include "browse/browse_navigation.h"

#include "base/navigation.h"
#include "sources/choose_source_view.h"

#include <QFile>
#include <QUrl>

namespace {
// Function-local statics, so each handler exists before any setter runs, whatever the order of
// static initialisation.
std::function<void()> &sourcePicker()
{
    static std::function<void()> f;
    return f;
}
std::function<void()> &categoryEditor()
{
    static std::function<void()> f;
    return f;
}
} // namespace

BrowseNavigation *BrowseNavigation::create(QQmlEngine *, QJSEngine *)
{
    static BrowseNavigation *n = new BrowseNavigation;
    QQmlEngine::setObjectOwnership(n, QQmlEngine::CppOwnership);
    return n;
}

void BrowseNavigation::setSourcePickerHandler(std::function<void()> f)
{
    sourcePicker() = std::move(f);
}

void BrowseNavigation::setCategoryEditorHandler(std::function<void()> f)
{
    categoryEditor() = std::move(f);
}

int BrowseNavigation::openPage(const QString &page, const QVariantMap &properties, const QString &title)
{
    // The path is checked as a Qt resource (":/qt/qml/...") and pushed as "qrc:/qt/qml/...". When
    // it is absent, the fallback page gets only the title and the given properties are dropped.
    if (QFile::exists(QLatin1Char(':') + page))
        return FNavigation::push(QUrl(QStringLiteral("qrc:") + page), properties);
    return FNavigation::push(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Browse/PlainPage.qml")),
                             {{QStringLiteral("title"), title}});
}

void BrowseNavigation::openSourcePicker()
{
    if (sourcePicker())
        sourcePicker()();
    else
        ChooseSourceView::show();
}

void BrowseNavigation::openCategoryEditor()
{
    if (categoryEditor())
        categoryEditor()();
    else
        ChooseClassView::showCategoryView();
}

void BrowseNavigation::openSearch()
{
    // The title is used only if the search view is not among the resources.
    openPage(QStringLiteral("/qt/qml/Vorna/Search/SearchMainView.qml"), {{QStringLiteral("isPushed"), true}},
             QStringLiteral("搜你想看的"));
}
