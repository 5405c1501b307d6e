/*
 * Loads one category's videos a page at a time through API::getVideoListDetailData, keyed by
 * typeId and by the controller's own source or else the current one. Retry and pull-to-refresh
 * restart at page one, and load-more asks for the next page. A generation counter plus the
 * in-flight and no-more flags keep one live request and drop the answers of replaced ones.
 */
#include "browse/class_list_controller.h"

#include "browse/browse_records.h"
#include "catalogue/api.h"

ClassListController::ClassListController(std::optional<VideoHostSourceRealm> source, QString typeId)
    : m_source(std::move(source))
    , m_typeId(std::move(typeId))
{
}

void ClassListController::onInit()
{
    FGetxController::onInit();
    connect(this, &FGetxController::retryRequested, this, [this] { getListData(true); });
    connect(refreshController(), &RefreshState::refreshRequested, this, [this] { getListData(true); });
    connect(refreshController(), &RefreshState::loadMoreRequested, this, [this] {
        // Nothing is requested, but the footer still waits for an answer, so it is finished with
        // the current no-more state.
        if (m_inFlight || m_noMore)
            finishLoad(m_noMore); // nothing asked: give the footer back
        else
            getListData(false);
    });
    getListData(true);
}

VideoHostSourceRealm ClassListController::querySource() const
{
    return m_source ? *m_source : BrowseRecords::currentSource();
}

void ClassListController::getListData(bool isPullDown)
{
    if (!isPullDown && (m_inFlight || m_noMore))
        return;
    // Resetting to 0 and then adding one makes a pull-down ask for page 1; after pages 1 and 2, a
    // load-more asks for page 3.
    if (isPullDown)
        setPage(0);
    setPage(page() + 1);
    const quint64 generation = ++m_generation;
    m_inFlight = true;
    // The source is fixed at request time and captured, so the videos are tagged with the source
    // that was asked even if the current one changes meanwhile.
    const VideoHostSourceRealm source = querySource();
    API::getVideoListDetailData(
        m_typeId, page(), source, this, [this, generation, isPullDown, source](std::optional<QList<VideoDetailModel>> answer) {
            if (generation != m_generation)
                return; // replaced by a newer request
            m_inFlight = false;
            // A failed request ends both refresh and load-more and marks no more pages, so
            // load-more stays idle until a pull-down.
            if (!answer) {
                changeNull();
                finishRefresh();
                m_noMore = true;
                finishLoad(true);
                return;
            }
            QList<QVariantMap> videos;
            videos.reserve(answer->size());
            for (const auto &v : *answer)
                videos.append(BrowseRecords::videoToMap(v, source));
            if (isPullDown)
                m_list.reset(videos);
            else
                m_list.append(videos);
            finishRefresh();
            // An empty page ends the paging. The load state looks at the whole list, so an empty
            // later page keeps success.
            m_noMore = answer->isEmpty();
            finishLoad(m_noMore);
            setLoadState(m_list.count() == 0 ? LoadStateEnum::empty : LoadStateEnum::success);
        });
}
