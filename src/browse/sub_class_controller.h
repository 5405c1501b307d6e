#pragma once
#include "base/f_getx_controller.h"
#include "catalogue/catalogue_records.h"
#include "storage/video_host_source.h"

#include <QVariantList>
#include <optional>

// The filter rows and sub-categories of one category (script sources).
class SubClassController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from the controller registry")
    Q_PROPERTY(QVariantList filterList READ filterListValue NOTIFY dataChanged)
    Q_PROPERTY(QVariantList subclassList READ subclassListValue NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap classModel READ classModelValue CONSTANT)
public:
    SubClassController(VideoClassModel classModel, std::optional<VideoHostSourceRealm> source);
    void onInit() override;
    void onClose() override;

    Q_INVOKABLE void getData();
    // Registry tags of the filtered lists this page owns.
    Q_INVOKABLE QString filterTag() const;
    Q_INVOKABLE QString subclassTag(int index) const;

    const QList<FilterTitle> &filterList() const { return m_filterList; }
    const QList<VideoClassModel> &subclassList() const { return m_subclassList; }
    QVariantList filterListValue() const;
    QVariantList subclassListValue() const;
    QVariantMap classModelValue() const;

Q_SIGNALS:
    void dataChanged();

private:
    VideoClassModel m_classModel;
    std::optional<VideoHostSourceRealm> m_source;
    QList<FilterTitle> m_filterList;
    QList<VideoClassModel> m_subclassList;
    quint64 m_generation = 0;
    // identifies this answer's lists in the tags (a serial, never an address)
    quint64 m_listSerial = 0;
};
