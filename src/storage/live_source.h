#pragma once
#include "storage/realm_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One registered live-channel list: fetched from `url`, or imported from a
// file into `content` (then `url` is empty).
struct LiveSourceRealm
{
    Q_GADGET
    QML_VALUE_TYPE(liveSource)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(bool isLock MEMBER isLock)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString userAgent MEMBER userAgent)
    Q_PROPERTY(QStringList blockClassList MEMBER blockClassList)
    Q_PROPERTY(QStringList displayClassList MEMBER displayClassList)
public:
    LiveSourceRealm() = default;
    LiveSourceRealm(QString content_, QString name_, QString url_)
        : content(std::move(content_)), name(std::move(name_)), url(std::move(url_))
    {
    }

    QString content;
    bool isLock = false;
    QString name;
    QString remark;
    QString url;
    QString userAgent;
    QStringList blockClassList;
    QStringList displayClassList;

    bool operator==(const LiveSourceRealm &) const = default;
};
Q_DECLARE_METATYPE(LiveSourceRealm)

namespace LiveSource {
LiveSourceRealm copyWith(const LiveSourceRealm &source);
// The two built-in live sources; row 0 is the fallback live source.
const QList<LiveSourceRealm> &defaultList();

// Storage form, shared by every file that keeps live-source records.
const RealmTable &table();
QVariantMap toValues(const LiveSourceRealm &source);
LiveSourceRealm fromValues(const QVariantMap &values);
} // namespace LiveSource

// File "LiveSource": the list of live sources in stored order.
class RealmLiveSource : public RealmStore
{
public:
    RealmLiveSource();
    static RealmConfig storeConfig();

    StoreResult<QList<LiveSourceRealm>> getAll();
    // Replaces the stored list by copies of `list`, in order, in one transaction:
    // on a failure the old list stays.
    StoreStatus addList(const QList<LiveSourceRealm> &list);
};
