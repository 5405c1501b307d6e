/*
 * Sends catalogue requests either to a script source's WebApiController or as an HTTP GET of the
 * source's api address, then reads each answer into the catalogue records. A script answer
 * succeeds only when its "error" field is the text "null". Its "data" is then placed under the key
 * ("list" or "class") that the catalogue reader expects. An HTTP answer must be 2xx and have a
 * body before it is read. Read failures are logged and reported to done as std::nullopt, and some
 * paths also drop entries that Config::isBanClass rejects. Suggestions come from a separately
 * configured service whose query is signed.
 */
#include "catalogue/api.h"

#include "base/build_config.h"
#include "base/config.h"
#include "base/controller_registry.h"
#include "base/toast.h"
#include "base/tools.h"
#include "script/web_api_controller.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <opencc/opencc.h>

Q_LOGGING_CATEGORY(lcCatalogue, "vorna.catalogue")

namespace {
// Build-time defaults, which setSuggestionService replaces. An empty URL turns suggestions off
// through suggestionsEnabled.
QString g_suggestUrl = QString::fromUtf8(BuildConfig::suggestionUrl);
QString g_suggestSalt = QString::fromUtf8(BuildConfig::suggestionSalt);

WebApiController *facade(const VideoHostSourceRealm &source)
{
    // Keyed by source.instance. The lambda is only the factory for building a controller for this
    // source.
    return getOrPutController<WebApiController>([&] { return new WebApiController(source); }, source.instance);
}

bool isSuccess(const Json &answer)
{
    auto it = answer.find("error");
    // A missing or non-text "error" counts as failure, and so does any text other than "null".
    return it != answer.end() && it->is_string() && it->get<std::string>() == "null";
}

// The error text of a failed script answer; none for the empty answer of a guard.
void showScriptError(const Json &answer)
{
    auto it = answer.find("error");
    if (it == answer.end() || it->is_null())
        return;
    // A non-text error, such as an object, is shown as its JSON dump.
    Toast::showToast(it->is_string() ? fromStd(it->get<std::string>()) : fromStd(it->dump()));
}

bool blocked(const std::optional<QString> &name)
{
    return Config::isBanClass(name.value_or(QString()));
}

void dropBlockedVideos(QList<VideoDetailModel> &list)
{
    // Removes in place each video whose type name is banned. A video without a type name is
    // checked as an empty name.
    list.removeIf([](const VideoDetailModel &v) { return blocked(v.typeName); });
}

template <typename T>
std::optional<T> built(const JsonRead<T> &read, const char *what)
{
    // Turns a failed JsonRead into std::nullopt and logs the reason, tagged with what.
    if (!read.ok()) {
        qCWarning(lcCatalogue) << what << "answer could not be read:" << read.error;
        return std::nullopt;
    }
    return *read.value;
}

// A script's list answer: its "data" read as the videos of a catalogue answer.
std::optional<QList<VideoDetailModel>> scriptVideoList(const Json &answer, const char *what)
{
    if (!isSuccess(answer)) {
        showScriptError(answer);
        return std::nullopt;
    }
    // The answer is copied so that other keys such as "total" pass through; readMap only reads
    // videos from "list".
    Json map = answer;
    map["list"] = answer["data"];
    auto model = built(BigDataModel::fromMap(map), what);
    if (!model)
        return std::nullopt;
    // A successful answer whose "data" is absent or null yields an empty list, not std::nullopt.
    return model->list.value_or(QList<VideoDetailModel>{});
}

// A 2xx answer with a body, as the catalogue readers take it.
std::optional<Json> catalogueBody(const HttpResult &r)
{
    // A transport error, a non-2xx status (logged), or an empty body all give std::nullopt.
    // Callers that need to tell these apart check r again.
    if (!r.response || r.error)
        return std::nullopt;
    if (!r.response->isSuccess()) {
        qCWarning(lcCatalogue) << "catalogue answered status" << r.response->statusCode;
        return std::nullopt;
    }
    if (r.response->body.isEmpty())
        return std::nullopt;
    return r.response->data;
}

// Answers later through the context, never from inside the caller.
template <typename Done, typename Value>
void answerLater(QObject *context, Done done, Value value)
{
    // A zero-delay timer posts the call to the event loop. With context as the receiver, the call
    // is dropped if context is destroyed first.
    QTimer::singleShot(0, context, [done, value] { done(value); });
}

struct Converter
{
    // OpenCC's failure value, kept here to mean "no converter".
    opencc_t handle = reinterpret_cast<opencc_t>(-1);
    Converter()
    {
        handle = opencc_open("t2s.json");
        if (handle == reinterpret_cast<opencc_t>(-1))
            qCWarning(lcCatalogue) << "t2s.json not found; search words stay as typed";
    }
    ~Converter()
    {
        if (handle != reinterpret_cast<opencc_t>(-1))
            opencc_close(handle);
    }
};
} // namespace

QString API::toSimplified(const QString &text)
{
    // Opened once on first use and closed at program exit. Without the config file, every call
    // returns its input.
    static Converter converter;
    if (text.isEmpty() || converter.handle == reinterpret_cast<opencc_t>(-1))
        return text;
    const QByteArray utf8 = text.toUtf8();
    char *out = opencc_convert_utf8(converter.handle, utf8.constData(), size_t(utf8.size()));
    if (!out)
        return text;
    const QString result = QString::fromUtf8(out);
    opencc_convert_utf8_free(out);
    return result;
}

bool API::suggestionsEnabled()
{
    return !g_suggestUrl.isEmpty();
}

void API::setSuggestionService(const QString &url, const QString &salt)
{
    g_suggestUrl = url;
    g_suggestSalt = salt;
}

Json signParams(Json map)
{
    return signParams(std::move(map), g_suggestSalt);
}

Json signParams(Json map, const QString &salt)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string random;
    // 64 characters, each picked from the 62 letters and digits, since bounded(62) yields 0 to 61.
    for (int i = 0; i < 64; ++i)
        random += letters[QRandomGenerator::system()->bounded(62)];
    map["random"] = random;
    map["date"] = std::to_string(QDateTime::currentMSecsSinceEpoch());
    std::vector<std::pair<std::string, std::string>> entries;
    // Every key except "sign" is taken. Texts are used raw and other values as their JSON dump, so
    // the number 5 becomes "5".
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == "sign")
            continue;
        entries.emplace_back(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
    }
    // Keys are sorted descending. For example, "key", "random" and "date" join as
    // "random=...&key=abc&date=...".
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::string joined;
    for (const auto &[k, v] : entries) {
        if (!joined.empty())
            joined += '&';
        joined += k + '=' + v;
    }
    // The salt is prepended with no separator. The MD5 hex of the result overwrites any "sign" the
    // caller passed.
    const QByteArray text = salt.toUtf8() + QByteArray::fromStdString(joined);
    map["sign"] = QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toStdString();
    return map;
}

void API::getVideoMainClassData(const VideoHostSourceRealm &source, QObject *context, ModelDone done)
{
    if (source.isScript()) {
        facade(source)->getClassList(source.webSite, context, [done](const Json &answer) {
            if (!isSuccess(answer)) {
                showScriptError(answer);
                done(std::nullopt);
                return;
            }
            Json map = answer;
            // The category reader takes the categories from "class".
            map["class"] = answer["data"];
            done(built(BigDataModel::fromMap(map), "category"));
        });
        return;
    }
    HttpRequestArgs args;
    Http::get(source.api, args, context, [done](const HttpResult &r) {
        auto body = catalogueBody(r);
        if (!body) {
            done(std::nullopt);
            return;
        }
        done(built(BigDataModel::fromJson(*body), "category"));
    });
}

void API::getVideoListDetailData(const QString &typeId, qint64 page, const VideoHostSourceRealm &source,
                                 QObject *context, ListDone done)
{
    if (source.isScript()) {
        facade(source)->getVideoList(typeId, page, context,
                                     [done](const Json &answer) { done(scriptVideoList(answer, "video list")); });
        return;
    }
    HttpRequestArgs args;
    // The catalogue query is ac=detail with the category in t and the page in pg.
    args.queryParameters = Json{{"ac", "detail"}, {"t", toStd(typeId)}, {"pg", std::to_string(page)}};
    Http::get(source.api, args, context, [done](const HttpResult &r) {
        auto body = catalogueBody(r);
        if (!body) {
            // a 2xx answer without a body is an empty page
            if (r.response && r.response->isSuccess() && r.response->body.isEmpty())
                done(QList<VideoDetailModel>{});
            else
                done(std::nullopt);
            return;
        }
        auto model = built(BigDataModel::fromJson(*body), "video list");
        if (!model) {
            done(std::nullopt);
            return;
        }
        // Banned videos are dropped only on this HTTP path. Script lists pass through as read.
        QList<VideoDetailModel> list = model->list.value_or(QList<VideoDetailModel>{});
        dropBlockedVideos(list);
        done(list);
    });
}

void API::getSubclassList(const VideoClassModel &category, const VideoHostSourceRealm &source, QObject *context,
                          ModelDone done)
{
    if (!source.isScript()) {
        // Only script sources have sub-categories. The std::nullopt answer is deferred so that
        // done still runs after this call returns, as a real request would.
        answerLater(context, done, std::optional<BigDataModel>());
        return;
    }
    facade(source)->getSubclassList(category.typeId, context, [done](const Json &answer) {
        if (!isSuccess(answer)) {
            showScriptError(answer);
            done(std::nullopt);
            return;
        }
        // fromJson accepts "data" either as a map or as JSON text encoding one.
        auto model = built(BigDataModel::fromJson(answer["data"]), "sub-category");
        if (!model) {
            done(std::nullopt);
            return;
        }
        // Banned labels are removed by name, but rows left without labels stay in the model.
        for (FilterTitle &row : model->filter)
            row.list.removeIf([](const FilterLabel &l) { return Config::isBanClass(l.name); });
        if (model->classList)
            model->classList->removeIf([](const VideoClassModel &c) { return blocked(c.typeName); });
        done(model);
    });
}

void API::getSubclassVideoList(const QString &mainClassId, const QString &subclassId, const QList<FilterLabel> &filters,
                               qint64 page, const VideoHostSourceRealm &source, QObject *context, ListDone done)
{
    if (!source.isScript()) {
        answerLater(context, done, std::optional<QList<VideoDetailModel>>());
        return;
    }
    Json filter = Json::array();
    // Each label is sent as an object with "id" and "name".
    for (const FilterLabel &l : filters)
        filter.push_back(l.toJson());
    facade(source)->getSubclassVideoList(filter, mainClassId, page, subclassId, context, [done](const Json &answer) {
        done(scriptVideoList(answer, "filtered list"));
    });
}

void API::getSearchData(const QString &word, qint64 page, const VideoHostSourceRealm &source,
                        const HttpRequestArgs &requestArgs, QObject *context, ModelDone done)
{
    // Converted before the branch, so both paths search with the simplified word.
    const QString simplified = toSimplified(word);
    if (source.isScript()) {
        facade(source)->searchVideo(simplified, page, context, [done](const Json &answer) {
            if (!isSuccess(answer)) {
                done(std::nullopt); // search rows show no toast
                return;
            }
            Json map = answer;
            map["list"] = answer["data"];
            done(built(BigDataModel::fromMap(map), "search"));
        });
        return;
    }
    // The caller's options and cancel token are kept. The query, the toast setting and the body
    // are replaced.
    HttpRequestArgs args = requestArgs;
    args.queryParameters = Json{{"ac", "detail"}, {"wd", toStd(simplified)}, {"pg", std::to_string(page)}};
    args.isShowErrorToast = false;
    args.data = Json();
    Http::get(source.api, args, context, [done](const HttpResult &r) {
        auto body = catalogueBody(r);
        if (!body) {
            done(std::nullopt);
            return;
        }
        auto model = built(BigDataModel::fromJson(*body), "search");
        if (model && model->list)
            dropBlockedVideos(*model->list);
        done(model);
    });
}

void API::getDetailData(const QString &videoId, const VideoHostSourceRealm &source, QObject *context, DetailDone done,
                        const std::optional<HttpOptions> &options, bool isShowErrorToast)
{
    if (source.isScript()) {
        // source is captured so that the detail's host is set to the asking source, replacing
        // whatever the reader filled in.
        facade(source)->getVideoDetail(videoId, context, [done, source, isShowErrorToast](const Json &answer) {
            if (!isSuccess(answer)) {
                if (isShowErrorToast)
                    showScriptError(answer);
                done(std::nullopt);
                return;
            }
            auto video = built(VideoDetailModel::fromJson(answer["data"]), "detail");
            if (video)
                video->host = source;
            done(video);
        });
        return;
    }
    HttpRequestArgs args;
    args.queryParameters = Json{{"ac", "detail"}, {"ids", toStd(videoId)}};
    args.options = options;
    args.isShowErrorToast = isShowErrorToast;
    Http::get(source.api, args, context, [done, source](const HttpResult &r) {
        auto body = catalogueBody(r);
        if (!body) {
            done(std::nullopt);
            return;
        }
        auto model = built(BigDataModel::fromJson(*body), "detail");
        // Only the first video is used, and a missing or empty list gives std::nullopt.
        if (!model || !model->list || model->list->isEmpty()) {
            done(std::nullopt);
            return;
        }
        VideoDetailModel video = model->list->first();
        video.host = source;
        done(video);
    });
}

void API::getSuggestData(const QString &word, const std::optional<CancelToken> &cancelToken, QObject *context,
                         SuggestDone done)
{
    if (!suggestionsEnabled()) {
        // Disabled suggestions answer an empty list, because std::nullopt is kept for an answer
        // that is not a list.
        answerLater(context, done, std::optional<QStringList>(QStringList{}));
        return;
    }
    HttpRequestArgs args;
    args.queryParameters = signParams(Json{{"key", toStd(word)}});
    args.cancelToken = cancelToken;
    args.isShowErrorToast = false;
    Http::get(g_suggestUrl, args, context, [done](const HttpResult &r) {
        if (!r.response || r.error || !r.response->isSuccess()) {
            done(QStringList{});
            return;
        }
        if (r.response->body.isEmpty()) {
            done(QStringList{});
            return;
        }
        Json body = r.response->data;
        // A body that is itself JSON text is parsed again. A failed parse becomes null and so
        // answers std::nullopt.
        if (body.is_string()) {
            auto parsed = parseJson(body.get<std::string>());
            body = parsed ? *parsed : Json();
        }
        if (!body.is_array()) {
            done(std::nullopt);
            return;
        }
        QStringList out;
        for (const auto &e : body)
            out << (e.is_string() ? fromStd(e.get<std::string>()) : fromStd(e.dump()));
        done(out);
    });
}
