/*
 * Builds call text for the script object named by source.instance, runs it through a
 * JSRuntimeController and passes the JSON answer to the caller's callback. Each public getter
 * formats its arguments as JSON, wraps them with callText and goes through evaluateJSCode. Getters
 * that need a url answer an empty object, without running anything, when the url is empty. When
 * the source's name equals debugSourceName, evaluateJSCode also writes the code before it runs,
 * and the outcome after it, to JsDebugLog.
 */
#include "script/web_api_controller.h"

#include "base/tools.h"
#include "script/js_debug_log.h"
#include "script/js_runtime_controller.h"

#include <QTimer>

namespace {
const QString debugSourceName = QStringLiteral("调试脚本");
}

WebApiController::WebApiController(const VideoHostSourceRealm &s, JSRuntimeController *debug, QObject *parent)
    : FController(parent)
    , source(s)
    , debugRuntime(debug)
{
}

// The runtime passed in at construction wins; otherwise one non-debug controller is looked up or
// created through getOrPutController.
JSRuntimeController *WebApiController::runtimeC() const
{
    if (debugRuntime)
        return debugRuntime;
    return getOrPutController<JSRuntimeController>([] { return new JSRuntimeController(false); });
}

// Packs the three call arguments into one JSON object text with url, page and searchWord fields.
QString WebApiController::getParmars(const QString &url, qint64 page, const QString &searchWord)
{
    Json args = Json::object();
    args["url"] = toStd(url);
    args["page"] = page;
    args["searchWord"] = toStd(searchWord);
    return fromStd(safeJsonEncode(args));
}

// Produces an indented statement: for instance s, that is twelve spaces, then
// s.getClassList({...});, a newline and trailingBlanks spaces.
QString WebApiController::callText(const char *function, const QString &argumentJson, int trailingBlanks) const
{
    return QString(12, QLatin1Char(' ')) + source.instance + QLatin1Char('.') + QLatin1String(function)
        + QLatin1Char('(') + argumentJson + QStringLiteral(");\n") + QString(trailingBlanks, QLatin1Char(' '));
}

// Renders only the top level, as key: value pairs with strings unquoted, so
// {"code":200,"error":"x"} gives {code: 200, error: x}; a non-object gives {}.
QString WebApiController::mapText(const Json &map)
{
    QStringList parts;
    if (map.is_object()) {
        for (auto it = map.begin(); it != map.end(); ++it) {
            const QString value = it->is_string() ? fromStd(it->get<std::string>()) : fromStd(it->dump());
            parts << fromStd(it.key()) + QStringLiteral(": ") + value;
        }
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void WebApiController::evaluateJSCode(const QString &code, QObject *context, Answer done)
{
    const bool debugSource = source.name == debugSourceName;
    if (debugSource)
        JsDebugLog::instance()->addLog(tr("开始执行代码") + QStringLiteral("：") + code, JsDebugType::ready, true);
    runtimeC()->evalWebApiJSCode(code, source, context, [debugSource, code, done](const Json &answer) {
        if (debugSource) {
            QString error;
            // A missing field, an empty string, the string null or a JSON null all count as
            // success; any other error text counts as failure.
            if (auto it = answer.find("error"); it != answer.end())
                error = it->is_string() ? fromStd(it->get<std::string>()) : fromStd(it->dump());
            const bool ok = error.isEmpty() || error == QLatin1String("null");
            const QString head = ok ? QStringLiteral("✅") + tr("执行代码成功") : QStringLiteral("❌") + tr("执行代码失败");
            JsDebugLog::instance()->addLog(head + QStringLiteral("\n🔷") + code.trimmed() + QStringLiteral("\n⭐️")
                                               + mapText(answer).trimmed(),
                                           JsDebugType::evaluateJS, ok);
        }
        // The caller is answered whether or not the debug log was written.
        done(answer);
    });
}

void WebApiController::emptyAnswer(QObject *context, Answer done)
{
    // nothing runs; the caller still hears back asynchronously
    QTimer::singleShot(0, context ? context : this, [done] { done(Json::object()); });
}

void WebApiController::getClassList(const QString &url, QObject *context, Answer done)
{
    if (url.isEmpty())
        return emptyAnswer(context, done);
    evaluateJSCode(callText("getClassList", getParmars(url), 12), context, done);
}

void WebApiController::getSubclassList(const QString &url, QObject *context, Answer done)
{
    if (url.isEmpty())
        return emptyAnswer(context, done);
    evaluateJSCode(callText("getSubclassList", getParmars(url), 12), context, done);
}

void WebApiController::getVideoList(const QString &url, qint64 page, QObject *context, Answer done)
{
    if (url.isEmpty())
        return emptyAnswer(context, done);
    evaluateJSCode(callText("getVideoList", getParmars(url, page), 14), context, done);
}

void WebApiController::getSubclassVideoList(const Json &filter, const QString &mainClassId, qint64 page,
                                            const QString &subclassId, QObject *context, Answer done)
{
    Json args = Json::object();
    args["mainClassId"] = toStd(mainClassId);
    args["subclassId"] = toStd(subclassId);
    // A filter that is not an array is sent as an empty array; unlike the url getters, this call
    // has no early exit.
    args["filter"] = filter.is_array() ? filter : Json::array();
    args["page"] = page;
    evaluateJSCode(callText("getSubclassVideoList", fromStd(safeJsonEncode(args)), 14), context, done);
}

void WebApiController::searchVideo(const QString &searchWord, qint64 page, QObject *context, Answer done)
{
    // The url is passed empty, so only page and searchWord carry the query.
    evaluateJSCode(callText("searchVideo", getParmars({}, page, searchWord), 15), context, done);
}

void WebApiController::getVideoDetail(const QString &url, QObject *context, Answer done)
{
    if (url.isEmpty())
        return emptyAnswer(context, done);
    evaluateJSCode(callText("getVideoDetail", getParmars(url), 15), context, done);
}

void WebApiController::getVideoPlayUrl(const QString &url, QObject *context, Answer done)
{
    if (url.isEmpty())
        return emptyAnswer(context, done);
    evaluateJSCode(callText("getVideoPlayUrl", getParmars(url), 15), context, done);
}
