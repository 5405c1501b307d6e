#pragma once
#include "base/json.h"
#include "storage/json_read.h"
#include "storage/realm_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One registered video source. An empty `instance` marks an API source.
struct VideoHostSourceRealm
{
    Q_GADGET
    QML_VALUE_TYPE(videoHostSource)
    Q_PROPERTY(QString api MEMBER api)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QStringList displayClassList MEMBER displayClassList)
    Q_PROPERTY(QStringList blockClassList MEMBER blockClassList)
    Q_PROPERTY(QVariant index READ indexValue WRITE setIndexValue)
    Q_PROPERTY(QString instance MEMBER instance)
    Q_PROPERTY(bool isLock MEMBER isLock)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool noHistory MEMBER noHistory)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(qint64 uiType MEMBER uiType)
    Q_PROPERTY(QString userAgent MEMBER userAgent)
    Q_PROPERTY(QString webSite MEMBER webSite)
    Q_PROPERTY(bool isScript READ isScript)
public:
    VideoHostSourceRealm() = default;
    VideoHostSourceRealm(QString api_, QString name_) : api(std::move(api_)), name(std::move(name_)) {}

    QString api;
    QString code;
    QStringList displayClassList;
    QStringList blockClassList;
    std::optional<qint64> index = -1; // null or -1: not numbered yet
    QString instance;
    bool isLock = false;
    QString name;
    bool noHistory = false;
    QString remark;
    qint64 uiType = 0;
    QString userAgent;
    QString webSite;

    bool isScript() const { return !instance.isEmpty(); }
    QVariant indexValue() const { return index ? QVariant(*index) : QVariant(); }
    void setIndexValue(const QVariant &v) { index = v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong()); }
    bool operator==(const VideoHostSourceRealm &) const = default;
};
Q_DECLARE_METATYPE(VideoHostSourceRealm)

namespace VideoHostSource {
VideoHostSourceRealm copyWith(const VideoHostSourceRealm &source);
Json toJson(const VideoHostSourceRealm &source);
Json toExportJson(const VideoHostSourceRealm &source);
// null gives a copy of the first built-in source; anything but a map fails.
JsonRead<VideoHostSourceRealm> fromJson(const Json &value);
// The same, throwing JsonReadError; for readers that embed a source.
VideoHostSourceRealm readJson(const Json &value);
JsonRead<QList<VideoHostSourceRealm>> listFromJson(const Json &value);
// The six built-in sources, built once.
const QList<VideoHostSourceRealm> &defaulList();

// Storage form, shared by every file that keeps source records.
const RealmTable &table();
QVariantMap toValues(const VideoHostSourceRealm &source);
VideoHostSourceRealm fromValues(const QVariantMap &values);
// Old files (below 1003) kept `isShow` and `displayClass`.
void migrateSourceRecords(SQLite::Database &db, int oldVersion);
} // namespace VideoHostSource

class RealmVideoHostSource : public RealmStore
{
public:
    // Opens the file at once; a failure to open is kept (openFailure()) and
    // reported by the first operation.
    RealmVideoHostSource();
    static RealmConfig storeConfig();

    StoreResult<QList<VideoHostSourceRealm>> getAll();
    StoreStatus addList(const QList<VideoHostSourceRealm> &list);
    StoreStatus addSingle(const VideoHostSourceRealm &source);
    StoreStatus moveSource(int from, int to);
    StoreStatus deleteSource(const VideoHostSourceRealm &source);
    StoreStatus updateHost(const VideoHostSourceRealm &source);

private:
    std::optional<RealmRow> _querySingle(SQLite::Database &db, const QString &api);
    std::vector<RealmRow> _queryAll(SQLite::Database &db);
};
