#pragma once
#include "base/f_getx_controller.h"
#include "controls/video_list_model.h"
#include "storage/video_host_source.h"

#include <optional>

// The videos of one category, page by page. At most one page is asked for at a
// time, none after the last page; an answer for a request that a pull-down
// replaced is dropped.
class ClassListController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from the controller registry")
    Q_PROPERTY(VideoListModel *list READ list CONSTANT)
    Q_PROPERTY(QString typeId READ typeId CONSTANT)
public:
    ClassListController(std::optional<VideoHostSourceRealm> source, QString typeId);
    void onInit() override;

    Q_INVOKABLE void getListData(bool isPullDown = true);
    VideoListModel *list() { return &m_list; }
    QString typeId() const { return m_typeId; }
    bool requestInFlight() const { return m_inFlight; }
    bool noMore() const { return m_noMore; }
    // the source asked: the controller's own, else the current one
    VideoHostSourceRealm querySource() const;

private:
    std::optional<VideoHostSourceRealm> m_source;
    QString m_typeId;
    VideoListModel m_list;
    quint64 m_generation = 0;
    bool m_inFlight = false;
    bool m_noMore = false;
};
