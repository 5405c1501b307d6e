#pragma once
#include "base/controller_registry.h"

#include <QVariant>

namespace LoadStateEnum {
Q_NAMESPACE
QML_ELEMENT
enum Value { loading = 0, success = 1, error = 2, empty = 3 };
Q_ENUM_NS(Value)
} // namespace LoadStateEnum

// Pull-to-refresh and load-more state shared with the QML list wrapper.
// The program, not the list, decides when a refresh or load-more has finished.
class RefreshState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool noMore READ noMore NOTIFY changed)
public:
    using QObject::QObject;
    bool refreshing() const { return m_refreshing; }
    bool loadingMore() const { return m_loadingMore; }
    bool noMore() const { return m_noMore; }

    // Called by the list wrapper.
    Q_INVOKABLE void attach() { ++m_attached; }
    Q_INVOKABLE void detach() { if (m_attached > 0) --m_attached; }
    Q_INVOKABLE bool beginRefresh();
    Q_INVOKABLE bool beginLoadMore();
    bool attached() const { return m_attached > 0; }

    void finishRefresh();
    void finishLoad(bool noMore);

Q_SIGNALS:
    void changed();
    void refreshRequested();
    void loadMoreRequested();

private:
    int m_attached = 0;
    bool m_refreshing = false;
    bool m_loadingMore = false;
    bool m_noMore = false;
};

// Base of the list screens' controllers: load state, page counter, refresh part.
class FGetxController : public FController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers come from the registry")
    Q_PROPERTY(int loadState READ loadState WRITE setLoadState NOTIFY loadStateChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(RefreshState *refreshController READ refreshController CONSTANT)
public:
    explicit FGetxController(QObject *parent = nullptr);

    int loadState() const { return m_loadState; }
    void setLoadState(int state);
    int page() const { return m_page; }
    void setPage(int page);
    RefreshState *refreshController();

    // Load-state change rules: an empty list -> empty, any other value -> success;
    // nothing -> error only while loading.
    void change(const QVariant &value);
    void changeNull() { change(QVariant()); }
    void changeList(qsizetype size) { change(size == 0 ? QVariant(QVariantList{}) : QVariant(true)); }

    void finishRefresh();
    void finishLoad(bool noMore);
    void onClose() override;

    // Retry actions of the error and empty views.
    Q_INVOKABLE void retry();
Q_SIGNALS:
    void loadStateChanged();
    void pageChanged();
    void retryRequested();

private:
    int m_loadState = LoadStateEnum::loading;
    int m_page = 1;
    RefreshState *m_refresh = nullptr;
};

namespace LoadStateExtensions {
int change(int current, const QVariant &value);
}
