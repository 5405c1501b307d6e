/*
 * Lists one category's videos under a set of filter rows, with one selected label per row.
 * Requests go through API::getSubclassVideoList with the category, the optional subclass, the
 * selection and the page. onInit selects the first label of each row and loads page one. Selecting
 * a label restarts the list unless the selection text is unchanged. Paging follows the same
 * generation, in-flight and no-more rules as the plain category list.
 */
#include "browse/filter_class_list_controller.h"

#include "browse/browse_records.h"
#include "catalogue/api.h"

FilterClassListController::FilterClassListController(std::optional<VideoHostSourceRealm> source,
                                                     QList<FilterTitle> filterList, VideoClassModel classModel,
                                                     std::optional<VideoClassModel> subclass)
    : m_source(std::move(source))
    , m_filterList(std::move(filterList))
    , m_classModel(std::move(classModel))
    , m_subclass(std::move(subclass))
{
}

void FilterClassListController::onInit()
{
    FGetxController::onInit();
    // Rows with no labels get no selection entry.
    for (const auto &row : std::as_const(m_filterList)) {
        if (!row.list.isEmpty()) {
            m_selectedList.append(row.list.first());
            m_selectedIndex.append(0);
        }
    }
    connect(this, &FGetxController::retryRequested, this, [this] { getData(true); });
    connect(refreshController(), &RefreshState::refreshRequested, this, [this] { getData(true); });
    connect(refreshController(), &RefreshState::loadMoreRequested, this, [this] {
        if (m_inFlight || m_noMore)
            finishLoad(m_noMore);
        else
            getData(false);
    });
    getData(true);
}

QString FilterClassListController::selectionKey() const
{
    // The names are joined with no separator: labels Action and 2020 give Action2020.
    QString key;
    for (const auto &l : m_selectedList)
        key += l.name;
    return key;
}

void FilterClassListController::selectLabel(int row, int labelIndex)
{
    // Out-of-range rows or labels are ignored, with no signal and no request.
    if (row < 0 || row >= m_filterList.size() || row >= m_selectedList.size())
        return;
    const auto &labels = m_filterList[row].list;
    if (labelIndex < 0 || labelIndex >= labels.size())
        return;
    m_selectedList[row] = labels[labelIndex];
    m_selectedIndex[row] = labelIndex;
    Q_EMIT selectedChanged();
    getData(true, true);
}

bool FilterClassListController::isSelected(int row, int labelIndex) const
{
    return row >= 0 && row < m_selectedIndex.size() && m_selectedIndex[row] == labelIndex;
}

void FilterClassListController::getData(bool reset, bool isManual)
{
    const QString key = selectionKey();
    // Choosing the label that is already selected gives the same key and requests nothing.
    if (isManual && key == m_lastKey)
        return;
    if (!reset && (m_inFlight || m_noMore))
        return;
    if (reset)
        setPage(0);
    setPage(page() + 1);
    // A manual change empties the list at once and shows loading, so videos from the old selection
    // are not shown while the new one loads.
    if (isManual) {
        m_list.clear();
        m_lastKey = key;
        setLoadState(LoadStateEnum::loading);
    }
    const quint64 generation = ++m_generation;
    m_inFlight = true;
    const VideoHostSourceRealm source = m_source ? *m_source : BrowseRecords::currentSource();
    API::getSubclassVideoList(
        m_classModel.typeId, m_subclass ? m_subclass->typeId : QString(), m_selectedList, page(), source, this,
        [this, generation, reset, source](std::optional<QList<VideoDetailModel>> answer) {
            if (generation != m_generation)
                return; // a newer filter or page owns the list
            m_inFlight = false;
            QList<QVariantMap> videos;
            // A failed request is read as an empty page: the list is reset or kept as it is, and
            // paging ends.
            for (const auto &v : answer.value_or(QList<VideoDetailModel>{}))
                videos.append(BrowseRecords::videoToMap(v, source));
            if (reset)
                m_list.reset(videos);
            else
                m_list.append(videos);
            // Set before refresh and load are finished. The state is empty only when no video has
            // arrived since the last reset.
            setLoadState(m_list.count() == 0 ? LoadStateEnum::empty : LoadStateEnum::success);
            finishRefresh();
            m_noMore = videos.isEmpty();
            finishLoad(m_noMore);
        });
}

QVariantList FilterClassListController::selectedListValue() const
{
    QVariantList out;
    for (const auto &l : m_selectedList)
        out.append(BrowseRecords::labelToMap(l));
    return out;
}

QVariantList FilterClassListController::filterListValue() const
{
    QVariantList out;
    for (const auto &f : m_filterList)
        out.append(BrowseRecords::filterToMap(f));
    return out;
}
