/*
 * Hands QML the browse controllers through getOrPutController, each built by a factory lambda from
 * the page's arguments. Every controller except the main one is looked up under a tag: the typeId
 * for category and subcategory lists, and the caller's tag for filter lists. BrowseRecords turns
 * the QML values into records. An absent source becomes nullopt, which the list controllers read
 * as the current source.
 */
#include "browse/browse_controllers.h"

#include "browse/browse_records.h"
#include "browse/class_list_controller.h"
#include "browse/class_main_controller.h"
#include "browse/filter_class_list_controller.h"
#include "browse/sub_class_controller.h"

BrowseControllers *BrowseControllers::create(QQmlEngine *, QJSEngine *)
{
    // A function-local static, so every engine that asks gets the same object; C++ ownership keeps
    // the QML engine from deleting it.
    static BrowseControllers *b = new BrowseControllers;
    QQmlEngine::setObjectOwnership(b, QQmlEngine::CppOwnership);
    return b;
}

ClassMainController *BrowseControllers::classMain()
{
    return getOrPutController<ClassMainController>([] { return new ClassMainController; });
}

ClassListController *BrowseControllers::classList(const QString &typeId, const QVariant &source)
{
    return getOrPutController<ClassListController>(
        [&] { return new ClassListController(BrowseRecords::sourceFrom(source), typeId); }, typeId);
}

SubClassController *BrowseControllers::subClass(const QVariantMap &classModel, const QVariant &source)
{
    // Converted before the call because its typeId is the tag; the other arguments are converted
    // inside the factory.
    const VideoClassModel c = BrowseRecords::classFromMap(classModel);
    return getOrPutController<SubClassController>(
        [&] { return new SubClassController(c, BrowseRecords::sourceFrom(source)); }, c.typeId);
}

FilterClassListController *BrowseControllers::filterList(const QString &tag, const QVariantMap &classModel,
                                                         const QVariantList &filterList, const QVariant &subclass,
                                                         const QVariant &source)
{
    return getOrPutController<FilterClassListController>(
        [&] {
            QList<FilterTitle> rows;
            for (const QVariant &r : filterList)
                rows.append(BrowseRecords::filterFromMap(r.toMap()));
            std::optional<VideoClassModel> sub;
            // An undefined, null or non-map subclass leaves the filter list without one, and its
            // requests then send an empty subclass id.
            if (subclass.isValid() && !subclass.isNull() && subclass.canConvert<QVariantMap>())
                sub = BrowseRecords::classFromMap(subclass.toMap());
            return new FilterClassListController(BrowseRecords::sourceFrom(source), rows,
                                                 BrowseRecords::classFromMap(classModel), sub);
        },
        tag);
}
