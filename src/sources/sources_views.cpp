/*
 * QML singleton that hands out the source pages' controllers through getOrPutController, forwards
 * lock checks to PassWordView and pushes the two source pages onto the navigation stack. create()
 * returns the one process-wide instance and marks it as C++-owned, so the QML engine does not
 * delete it.
 */
#include "sources/sources_views.h"

#include "base/controller_registry.h"
#include "base/navigation.h"
#include "sources/add_single_source_controller.h"
#include "sources/edit_video_host_controller.h"
#include "sources/home_controller.h"
#include "sources/password_view.h"
#include "sources/video_sources_controller.h"

#include <QUrl>

SourcesViews *SourcesViews::instance()
{
    static SourcesViews *one = new SourcesViews;
    return one;
}

SourcesViews *SourcesViews::create(QQmlEngine *, QJSEngine *)
{
    auto *one = instance();
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    return one;
}

QObject *SourcesViews::sourcesController()
{
    return getOrPutController<VideoSourcesController>();
}

QObject *SourcesViews::singleSourceController()
{
    return getOrPutController<AddSingleSourceController>();
}

QObject *SourcesViews::editController(const QString &api)
{
    // The address is given both to the factory and as getOrPutController's second argument.
    return getOrPutController<EditVideoHostController>([api] { return new EditVideoHostController(api); }, api);
}

QObject *SourcesViews::homeController()
{
    return getOrPutController<HomeController>();
}

bool SourcesViews::hasPassword() const
{
    return PassWordView::hasPassword();
}

void SourcesViews::showPassWordView(bool isSet, const QString &title, const QJSValue &callback)
{
    // The callback is copied into a mutable lambda so it can be called later. A value that is not
    // callable is ignored, and because this singleton is the context, the answer arrives while it
    // lives.
    QJSValue cb = callback;
    PassWordView::showPassWordView(
        this,
        [cb](bool ok) mutable {
            if (cb.isCallable())
                cb.call({QJSValue(ok)});
        },
        isSet, title);
}

void SourcesViews::pushSourcesPage()
{
    FNavigation::push(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Sources/VideoSourcesView.qml")));
}

void SourcesViews::pushSingleSourcePage()
{
    FNavigation::push(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Sources/AddSingleSourceView.qml")));
}
