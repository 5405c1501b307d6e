#pragma once
#include "base/f_getx_controller.h"
#include "catalogue/catalogue_records.h"
#include "controls/video_list_model.h"
#include "storage/video_host_source.h"

#include <QVariantList>
#include <optional>

// The videos of a category under the chosen filter labels, or of one sub-category.
// One page request at a time; an answer for an older filter or page is dropped.
class FilterClassListController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from the controller registry")
    Q_PROPERTY(VideoListModel *list READ list CONSTANT)
    Q_PROPERTY(QVariantList selectedList READ selectedListValue NOTIFY selectedChanged)
    Q_PROPERTY(QVariantList filterList READ filterListValue CONSTANT)
public:
    FilterClassListController(std::optional<VideoHostSourceRealm> source, QList<FilterTitle> filterList,
                              VideoClassModel classModel, std::optional<VideoClassModel> subclass);
    void onInit() override;

    Q_INVOKABLE void getData(bool reset, bool isManual = false);
    // A filter tap: the label becomes the row's selected one, then a manual reload.
    Q_INVOKABLE void selectLabel(int row, int labelIndex);
    Q_INVOKABLE bool isSelected(int row, int labelIndex) const;

    VideoListModel *list() { return &m_list; }
    QString selectionKey() const;
    QString lastKey() const { return m_lastKey; }
    const QList<FilterLabel> &selectedList() const { return m_selectedList; }
    QVariantList selectedListValue() const;
    QVariantList filterListValue() const;

Q_SIGNALS:
    void selectedChanged();

private:
    std::optional<VideoHostSourceRealm> m_source;
    QList<FilterTitle> m_filterList;
    VideoClassModel m_classModel;
    std::optional<VideoClassModel> m_subclass;
    QList<FilterLabel> m_selectedList;
    QList<int> m_selectedIndex;
    QString m_lastKey;
    VideoListModel m_list;
    quint64 m_generation = 0;
    bool m_inFlight = false;
    bool m_noMore = false;
};
