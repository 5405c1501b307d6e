/*
 * Holds the load-state and refresh logic shared by list-screen controllers. RefreshState is the
 * handshake with the QML list. The list calls beginRefresh or beginLoadMore, which set a busy flag
 * and emit a request. The controller then loads data and calls finishRefresh or finishLoad, which
 * take effect only while a list is attached. The load state goes through
 * LoadStateExtensions::change, so a missing result turns into an error only while a load is in
 * progress.
 */
#include "base/f_getx_controller.h"

bool RefreshState::beginRefresh()
{
    // A second pull while one refresh is running is refused, and the false return tells the list
    // to do nothing.
    if (m_refreshing)
        return false;
    m_refreshing = true;
    // changed is emitted before the request, so handlers already see refreshing as true.
    Q_EMIT changed();
    Q_EMIT refreshRequested();
    return true;
}

bool RefreshState::beginLoadMore()
{
    // Load-more is refused after the end of the data was reached and also while a refresh is
    // running, so the two never overlap.
    if (m_loadingMore || m_noMore || m_refreshing)
        return false;
    m_loadingMore = true;
    Q_EMIT changed();
    Q_EMIT loadMoreRequested();
    return true;
}

void RefreshState::finishRefresh()
{
    // Without an attached list wrapper nothing is showing the spinner, so the result is dropped.
    if (!attached())
        return;
    m_refreshing = false;
    m_noMore = false; // a refresh offers load-more again
    Q_EMIT changed();
}

void RefreshState::finishLoad(bool noMore)
{
    if (!attached())
        return;
    m_loadingMore = false;
    m_noMore = noMore;
    Q_EMIT changed();
}

int LoadStateExtensions::change(int current, const QVariant &value)
{
    if (value.isValid() && !value.isNull()) {
        // Lists decide between empty and success by their size, so an empty QStringList gives
        // empty (3).
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
            return value.toList().isEmpty() ? LoadStateEnum::empty : LoadStateEnum::success;
        return LoadStateEnum::success;
    }
    // With current loading (0) and a null value, the result is error (2). With current success (1)
    // and a null value, success stays, so a failed background refresh keeps the shown data.
    return current == LoadStateEnum::loading ? int(LoadStateEnum::error) : current;
}

FGetxController::FGetxController(QObject *parent)
    : FController(parent)
{
}

void FGetxController::setLoadState(int state)
{
    if (m_loadState == state)
        return;
    m_loadState = state;
    Q_EMIT loadStateChanged();
}

void FGetxController::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

RefreshState *FGetxController::refreshController()
{
    // Created lazily with this as its parent, so controllers without a list never get one.
    if (!m_refresh)
        m_refresh = new RefreshState(this);
    return m_refresh;
}

void FGetxController::change(const QVariant &value)
{
    setLoadState(LoadStateExtensions::change(m_loadState, value));
}

void FGetxController::finishRefresh()
{
    if (m_refresh)
        m_refresh->finishRefresh();
}

void FGetxController::finishLoad(bool noMore)
{
    if (m_refresh)
        m_refresh->finishLoad(noMore);
}

void FGetxController::onClose()
{
    // The refresh part goes before the base's onClose, as the rule for overrides requires.
    delete m_refresh;
    m_refresh = nullptr;
    FController::onClose();
}

void FGetxController::retry()
{
    // Going back to loading first lets a later null result become error again.
    setLoadState(LoadStateEnum::loading);
    Q_EMIT retryRequested();
}
