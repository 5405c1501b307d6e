#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include "browse/class_list_controller.h"
#include "browse/class_main_controller.h"
#include "browse/filter_class_list_controller.h"
#include "browse/sub_class_controller.h"

// How the category views get their controllers from the registry, created with
// the page's arguments when missing.
class BrowseControllers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static BrowseControllers *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE ClassMainController *classMain();
    // source: a source record, or undefined for the current source
    Q_INVOKABLE ClassListController *classList(const QString &typeId, const QVariant &source);
    Q_INVOKABLE SubClassController *subClass(const QVariantMap &classModel, const QVariant &source);
    Q_INVOKABLE FilterClassListController *filterList(const QString &tag, const QVariantMap &classModel,
                                                      const QVariantList &filterList, const QVariant &subclass,
                                                      const QVariant &source);

private:
    BrowseControllers() = default;
};
