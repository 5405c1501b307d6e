#pragma once
// Catalogue answers of both source kinds read into plain records. Some keys
// are read leniently (any value converted), others strictly: a value of the
// wrong kind makes the whole reading fail, which the caller gets as the error
// of a JsonRead, never as an exception.
#include "base/json.h"
#include "storage/json_read.h"
#include "storage/video_host_source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct FilterLabel
{
    QString name;
    QString id;

    static JsonRead<FilterLabel> fromJson(const Json &value);
    static FilterLabel read(const Json &value); // throws JsonReadError
    Json toJson() const;
    bool operator==(const FilterLabel &) const = default;
};

struct FilterTitle
{
    QString name;
    QList<FilterLabel> list;

    static JsonRead<FilterTitle> fromJson(const Json &value);
    static FilterTitle read(const Json &value);
    bool operator==(const FilterTitle &) const = default;
};

struct VideoClassModel
{
    QString typeId;
    std::optional<QString> typeName;
    bool hasSubclass = false;

    VideoClassModel() = default;
    VideoClassModel(QString id, std::optional<QString> name, bool subclass)
        : typeId(std::move(id)), typeName(std::move(name)), hasSubclass(subclass)
    {
    }
    static JsonRead<VideoClassModel> fromMap(const Json &map);
    static VideoClassModel read(const Json &map);
    bool operator==(const VideoClassModel &) const = default;
};

struct VideoDetailModel
{
    QString vodId;
    std::optional<QString> vodName;
    QString typeId;
    std::optional<QString> typeName;
    std::optional<QString> vodTime;
    QString vodRemarks;
    std::optional<QString> vodPic;
    std::optional<QString> vodPlayUrl;
    std::optional<QString> vodContent;
    QString vodDuration;
    QString vodDoubanScore;
    std::optional<QString> vodLang;
    QString vodYear;
    std::optional<QString> vodTag;
    std::optional<QString> vodActor;
    std::optional<QString> vodDirector;
    std::optional<QString> vodBlurb;
    std::optional<QString> vodArea;
    std::optional<QStringList> vodPlayFrom; // only read, never written
    VideoHostSourceRealm host;
    std::optional<QString> quarkUrl;
    std::optional<QString> ucUrl;

    static JsonRead<VideoDetailModel> fromJson(const Json &map);
    static VideoDetailModel read(const Json &map);
    Json toJson() const;
    bool operator==(const VideoDetailModel &) const = default;
};

struct BigDataModel
{
    std::optional<QList<VideoDetailModel>> list; // null only in the empty model
    std::optional<QList<VideoClassModel>> classList;
    qint64 total = 0;
    QList<FilterTitle> filter;

    static JsonRead<BigDataModel> fromJson(const Json &value);
    static JsonRead<BigDataModel> fromMap(const Json &map);
    static BigDataModel readMap(const Json &map);
};
