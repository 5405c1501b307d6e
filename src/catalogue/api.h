#pragma once
#include "base/http.h"
#include "base/json.h"
#include "catalogue/catalogue_records.h"
#include "storage/video_host_source.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The one place where screens ask a video source for catalogue data. Script
// sources (non-empty `instance`) go through their WebApiController, API sources
// through HTTP GET of `api`. Every answer arrives through `done`, on the calling
// thread and only while `context` lives; std::nullopt means "no answer".
class API
{
public:
    using ModelDone = std::function<void(std::optional<BigDataModel>)>;
    using ListDone = std::function<void(std::optional<QList<VideoDetailModel>>)>;
    using DetailDone = std::function<void(std::optional<VideoDetailModel>)>;
    // std::nullopt when the service answered something that is not a list
    using SuggestDone = std::function<void(std::optional<QStringList>)>;

    static void getVideoMainClassData(const VideoHostSourceRealm &source, QObject *context, ModelDone done);
    static void getVideoListDetailData(const QString &typeId, qint64 page, const VideoHostSourceRealm &source,
                                       QObject *context, ListDone done);
    static void getSubclassList(const VideoClassModel &category, const VideoHostSourceRealm &source, QObject *context,
                                ModelDone done);
    static void getSubclassVideoList(const QString &mainClassId, const QString &subclassId,
                                     const QList<FilterLabel> &filters, qint64 page,
                                     const VideoHostSourceRealm &source, QObject *context, ListDone done);
    // requestArgs: the caller's request options and cancel token (the query is the facade's)
    static void getSearchData(const QString &word, qint64 page, const VideoHostSourceRealm &source,
                              const HttpRequestArgs &requestArgs, QObject *context, ModelDone done);
    static void getDetailData(const QString &videoId, const VideoHostSourceRealm &source, QObject *context,
                              DetailDone done, const std::optional<HttpOptions> &options = std::nullopt,
                              bool isShowErrorToast = true);
    static void getSuggestData(const QString &word, const std::optional<CancelToken> &cancelToken, QObject *context,
                               SuggestDone done);

    // Traditional to simplified Chinese; the text unchanged when no converter is at hand.
    static QString toSimplified(const QString &text);
    // Whether the suggestion service is configured.
    static bool suggestionsEnabled();
    // The service address and salt; tests point them at a local server.
    static void setSuggestionService(const QString &url, const QString &salt);
};

// Adds "random", "date" and "sign" to the map and answers it.
Json signParams(Json map);
Json signParams(Json map, const QString &salt);
