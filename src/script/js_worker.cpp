/*
 * Runs one JavaScriptCore context on the worker thread and turns its results into JSON replies.
 * setup creates the context, installs the host functions sendMessage and settle, and keeps the
 * promise helper and the Error constructor. initialize then runs the core files once and opens the
 * channels. evaluate runs code and replies either at once or, for a thenable result, when the
 * helper calls settle. Scripts reach the host through sendMessage, which returns a promise:
 * debugLog resolves it at once, and req resolves it in finishRequest when the HTTP request
 * completes. m_promiseReplies and m_requests hold the work still waiting, keyed by ids counted up
 * from 1.
 */
#include "script/js_worker.h"

#include "base/http.h"
#include "script/js_runtime_types.h"
#include "script/script_log.h"

#include <JavaScriptCore/JavaScript.h>
#include <jsc/jsc.h>
#include <QCoreApplication>
#include <QMap>
#include <algorithm>
#include <mutex>

// Exported by the library but missing from its shipped headers.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void *context);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void *context);
JS_EXPORT void JSContextGroupClearExecutionTimeLimit(JSContextGroupRef group);
}

namespace {
// Owns one engine string built from a QString (copied as UTF-16) or from a C string, and releases
// it on destruction; copying is deleted so the handle is released once.
class JSStr
{
public:
    explicit JSStr(const QString &s)
        : m_ref(JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(s.utf16()), size_t(s.size())))
    {
    }
    explicit JSStr(const char *s)
        : m_ref(JSStringCreateWithUTF8CString(s))
    {
    }
    ~JSStr() { JSStringRelease(m_ref); }
    JSStr(const JSStr &) = delete;
    JSStr &operator=(const JSStr &) = delete;
    operator JSStringRef() const { return m_ref; }

private:
    JSStringRef m_ref;
};

// Copies an engine string into a QString and releases it, so the caller hands over ownership of a
// string from a Copy or JSON call; a null handle yields an empty QString.
QString takeString(JSStringRef s)
{
    if (!s)
        return {};
    QString out(reinterpret_cast<const QChar *>(JSStringGetCharactersPtr(s)), qsizetype(JSStringGetLength(s)));
    JSStringRelease(s);
    return out;
}

// Builds a class whose objects are callable and route calls to the given static callback; the
// objects made from it carry the worker as private data, which the callbacks read back.
JSClassRef functionClass(JSObjectCallAsFunctionCallback call, const char *name)
{
    JSClassDefinition def = kJSClassDefinitionEmpty;
    def.className = name;
    def.callAsFunction = call;
    return JSClassCreate(&def);
}

// Compiled once per context in setup: it attaches both handlers to a thenable, so fulfilment calls
// settle(id, true, value) and rejection calls settle(id, false, reason).
const char settleHelperSource[] =
    "(function (p, id, settle) {"
    "  p.then(function (v) { settle(id, true, v); }, function (e) { settle(id, false, e); });"
    "})";

// Text for debug output: a JSON string gives its bare contents and anything else its dump, so "a"
// prints as a and {"k":1} as {"k":1}.
QString textOf(const Json &v)
{
    if (v.is_string())
        return fromStd(v.get<std::string>());
    return fromStd(v.dump());
}
} // namespace

JsWorker::JsWorker(double syncLimitSeconds)
    : m_syncLimit(syncLimitSeconds)
{
}

// Nothing was created if setup never ran. Protected values are unprotected while the context still
// exists, then the time limit is cleared before context and group are released; requests and
// evaluations still waiting get no answer.
JsWorker::~JsWorker()
{
    if (!m_ctx)
        return;
    for (const auto &p : std::as_const(m_requests)) {
        JSValueUnprotect(m_ctx, p.resolve);
        JSValueUnprotect(m_ctx, p.reject);
    }
    m_requests.clear();
    if (m_settleHelper)
        JSValueUnprotect(m_ctx, m_settleHelper);
    if (m_settleFunction)
        JSValueUnprotect(m_ctx, m_settleFunction);
    if (m_errorConstructor)
        JSValueUnprotect(m_ctx, m_errorConstructor);
    JSContextGroupClearExecutionTimeLimit(m_group);
    JSGlobalContextRelease(m_ctx);
    JSContextGroupRelease(m_group);
}

bool JsWorker::shouldTerminate(JSContextRef, void *)
{
    // Called once the engine has spent the limit in one run. Re-arming from in
    // here leaves optimised code running unchecked, so a run is simply stopped.
    return true;
}

void JsWorker::setup(const QStringList &scripts)
{
    // Loops compiled by the top JIT tier skip the time-limit check, so a
    // script stuck in a loop that ran hot once would never be stopped again.
    // The option only counts before the first engine of the process exists.
    static std::once_flag options;
    std::call_once(options, [] { jsc_options_set_boolean(JSC_OPTIONS_USE_FTL, FALSE); });
    m_scripts = scripts;
    // Each worker gets its own group, so the limit set below applies only to this worker's
    // context; a limit of zero or less leaves runs unbounded.
    m_group = JSContextGroupCreate();
    m_ctx = JSGlobalContextCreateInGroup(m_group, nullptr);
    if (m_syncLimit > 0)
        JSContextGroupSetExecutionTimeLimit(m_group, m_syncLimit, &JsWorker::shouldTerminate, this);

    JSObjectRef global = JSContextGetGlobalObject(m_ctx);
    // The classes are created on the first setup in the process and shared by all workers; each
    // worker's own pointer travels as the object's private data.
    static JSClassRef sendClass = functionClass(&JsWorker::hostSendMessage, "sendMessage");
    static JSClassRef settleClass = functionClass(&JsWorker::hostSettle, "settle");
    // the host function exists before any core file runs
    JSObjectRef send = JSObjectMake(m_ctx, sendClass, this);
    JSObjectSetProperty(m_ctx, global, JSStr("sendMessage"), send, kJSPropertyAttributeDontEnum, nullptr);
    m_settleFunction = JSObjectMake(m_ctx, settleClass, this);
    // Protected because it is held across calls and passed to the helper on every promise
    // evaluation; the destructor unprotects it.
    JSValueProtect(m_ctx, m_settleFunction);

    // If the helper fails to compile, m_settleHelper stays null and initialize reports failure.
    JSValueRef helper = JSEvaluateScript(m_ctx, JSStr(settleHelperSource), nullptr, nullptr, 1, nullptr);
    m_settleHelper = helper ? JSValueToObject(m_ctx, helper, nullptr) : nullptr;
    if (m_settleHelper)
        JSValueProtect(m_ctx, m_settleHelper);
    // Kept so that jsonText can recognise Error instances by instanceof.
    JSValueRef error = JSObjectGetProperty(m_ctx, global, JSStr("Error"), nullptr);
    m_errorConstructor = error ? JSValueToObject(m_ctx, error, nullptr) : nullptr;
    if (m_errorConstructor)
        JSValueProtect(m_ctx, m_errorConstructor);
}

void JsWorker::initialize(quint64 replyId, bool isDebug)
{
    // Fails at once if setup did not complete or a stop was requested. Otherwise the core files
    // run in order and the loop ends at the first one that throws, so later files do not run.
    bool ok = m_ctx && m_settleHelper && !m_stop;
    for (int i = 0; ok && i < m_scripts.size(); ++i) {
        JSValueRef exception = nullptr;
        JSEvaluateScript(m_ctx, JSStr(m_scripts.at(i)), nullptr, nullptr, 1, &exception);
        if (exception) {
            qCWarning(lcScript) << "core script" << i << "failed:" << exceptionText(exception);
            ok = false;
        }
    }
    m_scripts.clear(); // read once per runtime
    // Channels open only now, so a core file that calls sendMessage while it loads gets a rejected
    // promise.
    m_channelsRegistered = true;
    m_channelDebug = isDebug;
    reply(replyId, Json(ok));
}

void JsWorker::evaluate(quint64 replyId, const QString &code, bool)
{
    JsEvalResultWrapper result;
    // A stopped worker answers without touching the engine, with stringResult "ERROR: runtime
    // stopped" and isError true.
    if (!m_ctx || m_stop) {
        result.stringResult = QStringLiteral("ERROR: runtime stopped");
        result.isError = true;
        reply(replyId, result.toJson());
        return;
    }
    JSValueRef exception = nullptr;
    JSValueRef value = JSEvaluateScript(m_ctx, JSStr(code), nullptr, nullptr, 1, &exception);
    // A throwing script answers with exceptionText; a null value without an exception gives the
    // unknown-failure text.
    if (exception || !value) {
        result.stringResult = exceptionText(exception);
        result.isError = true;
        reply(replyId, result.toJson());
        return;
    }
    result.isPromise = isPromise(value);
    if (!result.isPromise) {
        // A value that only prints like a pending result is left as it is.
        result.stringResult = valueText(value);
        // Text that begins with ERROR: counts as an error. This also covers a value whose string
        // conversion threw, because valueText then returns exceptionText.
        result.isError = result.stringResult.startsWith(QLatin1String("ERROR:"));
        reply(replyId, result.toJson());
        return;
    }
    // Settled through then-callbacks; other commands go on meanwhile.
    const quint64 promiseId = m_nextPromise++;
    m_promiseReplies.insert(promiseId, replyId);
    // The id enters the engine as a double and comes back through hostSettle, so it stays exact up
    // to 2^53.
    JSValueRef args[] = {value, JSValueMakeNumber(m_ctx, double(promiseId)), m_settleFunction};
    exception = nullptr;
    JSObjectCallAsFunction(m_ctx, m_settleHelper, nullptr, 3, args, &exception);
    // The contains check keeps each evaluation to one reply in case settle has already used up the
    // id.
    if (exception && m_promiseReplies.contains(promiseId)) {
        m_promiseReplies.remove(promiseId);
        result.stringResult = exceptionText(exception);
        result.isError = true;
        reply(replyId, result.toJson());
    }
}

void JsWorker::settle(quint64 promiseId, bool fulfilled, JSValueRef value)
{
    // Unknown or already settled ids are ignored, so each evaluation is answered once.
    auto it = m_promiseReplies.find(promiseId);
    if (it == m_promiseReplies.end())
        return;
    const quint64 replyId = it.value();
    m_promiseReplies.erase(it);
    JsEvalResultWrapper result;
    result.isPromise = true;
    result.isError = !fulfilled;
    // A fulfilled value is sent as JSON text, e.g. {"a":1}, while an Error reason is sent as its
    // own text, such as Error: boom.
    result.stringResult = jsonText(value);
    reply(replyId, result.toJson());
}

QString JsWorker::valueText(JSValueRef value) const
{
    // A null handle and undefined both read undefined; otherwise the engine's string conversion is
    // used, so 42 reads 42.
    if (!value || JSValueIsUndefined(m_ctx, value))
        return QStringLiteral("undefined");
    if (JSValueIsNull(m_ctx, value))
        return QStringLiteral("null");
    JSValueRef exception = nullptr;
    QString text = takeString(JSValueToStringCopy(m_ctx, value, &exception));
    return exception ? exceptionText(exception) : text;
}

// Builds "ERROR: message \n  at stack". For an object, message and stack come from its properties.
// A thrown non-object, or an empty message, falls back to the value's own string, so throw 'x'
// gives "ERROR: x \n  at " with nothing after it.
QString JsWorker::exceptionText(JSValueRef exception) const
{
    if (!exception)
        return QStringLiteral("ERROR: unknown failure \n  at ");
    QString message;
    QString stack;
    if (JSValueIsObject(m_ctx, exception)) {
        JSObjectRef obj = JSValueToObject(m_ctx, exception, nullptr);
        JSValueRef m = JSObjectGetProperty(m_ctx, obj, JSStr("message"), nullptr);
        if (m && !JSValueIsUndefined(m_ctx, m))
            message = takeString(JSValueToStringCopy(m_ctx, m, nullptr));
        JSValueRef s = JSObjectGetProperty(m_ctx, obj, JSStr("stack"), nullptr);
        if (s && !JSValueIsUndefined(m_ctx, s))
            stack = takeString(JSValueToStringCopy(m_ctx, s, nullptr));
    }
    if (message.isEmpty())
        message = takeString(JSValueToStringCopy(m_ctx, exception, nullptr));
    return QStringLiteral("ERROR: ") + message + QStringLiteral(" \n  at ") + stack;
}

QString JsWorker::jsonText(JSValueRef value) const
{
    if (!value)
        return QStringLiteral("null");
    // JSON of an Error is "{}": its own text says more
    if (m_errorConstructor && JSValueIsObject(m_ctx, value)
        && JSValueIsInstanceOfConstructor(m_ctx, value, m_errorConstructor, nullptr))
        return takeString(JSValueToStringCopy(m_ctx, value, nullptr));
    // A value the engine cannot turn into JSON reads null, and the exception is discarded.
    JSValueRef exception = nullptr;
    JSStringRef json = JSValueCreateJSONString(m_ctx, value, 0, &exception);
    if (!json)
        return QStringLiteral("null");
    return takeString(json);
}

// Duck-typed: a plain object such as {then: {}, catch: {}} also counts, while a primitive never
// does.
bool JsWorker::isPromise(JSValueRef value) const
{
    if (!JSValueIsObject(m_ctx, value))
        return false;
    JSObjectRef obj = JSValueToObject(m_ctx, value, nullptr);
    JSValueRef then = JSObjectGetProperty(m_ctx, obj, JSStr("then"), nullptr);
    JSValueRef c = JSObjectGetProperty(m_ctx, obj, JSStr("catch"), nullptr);
    return then && c && JSValueIsObject(m_ctx, then) && JSValueIsObject(m_ctx, c);
}

// Round-trips through JSON text; if the engine cannot parse the dump, the script receives null.
JSValueRef JsWorker::jsonValue(const Json &value) const
{
    JSValueRef v = JSValueMakeFromJSONString(m_ctx, JSStr(fromStd(value.dump())));
    return v ? v : JSValueMakeNull(m_ctx);
}

// Called by the helper's handlers with (id, fulfilled, value); a call with fewer than three
// arguments, or without the worker pointer, does nothing.
JSValueRef JsWorker::hostSettle(JSContextRef ctx, JSObjectRef function, JSObjectRef, size_t argc,
                                const JSValueRef argv[], JSValueRef *)
{
    auto *w = static_cast<JsWorker *>(JSObjectGetPrivate(function));
    if (!w || argc < 3)
        return JSValueMakeUndefined(ctx);
    const auto id = quint64(JSValueToNumber(w->m_ctx, argv[0], nullptr));
    w->settle(id, JSValueToBoolean(w->m_ctx, argv[1]), argv[2]);
    return JSValueMakeUndefined(w->m_ctx);
}

// Entry point of the global sendMessage. The first argument becomes the channel name (empty when
// absent), the second defaults to undefined, and any exception from creating the promise goes back
// to the script.
JSValueRef JsWorker::hostSendMessage(JSContextRef ctx, JSObjectRef function, JSObjectRef, size_t argc,
                                     const JSValueRef argv[], JSValueRef *exception)
{
    auto *w = static_cast<JsWorker *>(JSObjectGetPrivate(function));
    if (!w)
        return JSValueMakeUndefined(ctx);
    const QString channel = argc > 0 ? takeString(JSValueToStringCopy(ctx, argv[0], nullptr)) : QString();
    return w->sendMessage(channel, argc > 1 ? argv[1] : JSValueMakeUndefined(ctx), exception);
}

// Every call that gets a promise returns it, and routing or decoding failures reject it instead of
// throwing. Only the resolve and reject of req calls are protected, because they outlive this call
// until finishRequest; the other paths settle the promise before returning.
JSValueRef JsWorker::sendMessage(const QString &channel, JSValueRef message, JSValueRef *exception)
{
    PendingRequest pending;
    JSObjectRef promise = JSObjectMakeDeferredPromise(m_ctx, &pending.resolve, &pending.reject, exception);
    if (!promise)
        return JSValueMakeUndefined(m_ctx);

    auto rejectNow = [&](const QString &text) {
        JSValueRef arg = JSValueMakeString(m_ctx, JSStr(text));
        JSValueRef err = JSObjectMakeError(m_ctx, 1, &arg, nullptr);
        JSObjectCallAsFunction(m_ctx, pending.reject, nullptr, 1, &err, nullptr);
        return promise;
    };
    // Only req and debugLog are accepted, and only after initialize; e.g. sendMessage('log', …)
    // rejects with "no handler for channel log".
    if (!m_channelsRegistered || (channel != QLatin1String("req") && channel != QLatin1String("debugLog")))
        return rejectNow(QStringLiteral("no handler for channel ") + channel);

    // a JSON text, or a value already decoded
    Json decoded;
    // A string must itself be JSON text: '{"url":"u"}' decodes to an object, while 'hello'
    // rejects. Other values are serialised with jsonText and parsed again, and a failure there
    // leaves a null message rather than rejecting.
    if (JSValueIsString(m_ctx, message)) {
        const QString text = takeString(JSValueToStringCopy(m_ctx, message, nullptr));
        auto parsed = parseJson(text.toStdString());
        if (!parsed)
            return rejectNow(QStringLiteral("the message is not JSON"));
        decoded = std::move(*parsed);
    } else {
        auto parsed = parseJson(jsonText(message).toStdString());
        decoded = parsed ? std::move(*parsed) : Json();
    }

    // debugLog resolves with null whether or not debug output is on. An array is joined with
    // spaces, so ['a', 1] prints a 1, and a null message prints an empty line.
    if (channel == QLatin1String("debugLog")) {
        if (m_channelDebug) {
            QStringList parts;
            if (decoded.is_array()) {
                for (const auto &e : decoded)
                    parts << textOf(e);
            } else if (!decoded.is_null()) {
                parts << textOf(decoded);
            }
            Q_EMIT debugMessage(parts.join(QLatin1Char(' ')), JsDebugType::jsLog, true);
        }
        JSValueRef null = JSValueMakeNull(m_ctx);
        JSObjectCallAsFunction(m_ctx, pending.resolve, nullptr, 1, &null, nullptr);
        return promise;
    }
    JSValueProtect(m_ctx, pending.resolve);
    JSValueProtect(m_ctx, pending.reject);
    channelReq(decoded, pending);
    return promise;
}

// The request is registered before validation, so every exit, early rejections included, goes
// through finishRequest and releases the protected callbacks.
void JsWorker::channelReq(const Json &message, PendingRequest pending)
{
    const quint64 requestId = m_nextRequest++;
    m_requests.insert(requestId, pending);
    if (!message.is_object() || !message.contains("url") || !message["url"].is_string()) {
        finishRequest(requestId, false, Json("req: the message has no url"));
        return;
    }
    const QString url = fromStd(message["url"].get<std::string>());
    HttpRequestArgs args;
    args.isShowErrorToast = false;
    // A missing or null options entry keeps the default arguments. Its data field is copied into
    // the request as it is; the rest is read by Http::optFromMap, and a failure there rejects with
    // its error text or a generic one.
    if (auto it = message.find("options"); it != message.end() && !it->is_null()) {
        if (!it->is_object()) {
            finishRequest(requestId, false, Json("req: options must be an object"));
            return;
        }
        if (auto d = it->find("data"); d != it->end())
            args.data = *d;
        QString error;
        auto options = Http::optFromMap(*it, &error);
        if (!options) {
            finishRequest(requestId, false, Json(toStd(error.isEmpty() ? QStringLiteral("req: bad options") : error)));
            return;
        }
        args.options = options;
    }
    // Copied now, so the callback reports by the setting that held when the request was made.
    const bool debug = m_channelDebug;
    // Every transport result fulfils the promise; a failure shows up in the error field of {data,
    // error, headers, code}, and headers and code stay null when no response arrived.
    Http::share()->request(url, args, this, [this, requestId, debug](const HttpResult &r) {
        Json data = "null";
        Json headers;
        Json code;
        if (r.response) {
            if (!r.response->body.isEmpty() && !r.response->data.is_null())
                data = r.response->data;
            // Header names are lower-cased and grouped, so "Set-Cookie: a" and "set-cookie: b"
            // become "set-cookie": ["a", "b"].
            QMap<QString, Json> grouped;
            QStringList order;
            for (const auto &[name, value] : r.response->headers) {
                const QString key = QString::fromLatin1(name).toLower();
                if (!grouped.contains(key)) {
                    grouped.insert(key, Json::array());
                    order << key;
                }
                grouped[key].push_back(value.toStdString());
            }
            headers = Json::object();
            for (const QString &key : std::as_const(order))
                headers[toStd(key)] = grouped.value(key);
            code = r.response->statusCode;
        }
        std::string error = "null";
        if (r.error && !r.error->message.isEmpty())
            error = toStd(r.error->message);
        if (debug) {
            Q_EMIT debugMessage(QStringLiteral("🔗") + QStringLiteral("请求数据") + QStringLiteral(" \n")
                                    + QStringLiteral("🟦返回data: ") + textOf(data) + QStringLiteral("  \n")
                                    + QStringLiteral("🟥返回 error: ") + fromStd(error),
                                JsDebugType::netLog, true);
        }
        finishRequest(requestId, true, Json{{"data", data}, {"error", error}, {"headers", headers}, {"code", code}});
    });
}

// A second finish for the same id finds nothing and returns. Fulfilment passes the value as a
// parsed script value; rejection wraps textOf(value) in an Error, so Json("req: bad options")
// rejects with an Error of that message.
void JsWorker::finishRequest(quint64 requestId, bool fulfilled, const Json &value)
{
    auto it = m_requests.find(requestId);
    if (it == m_requests.end())
        return;
    const PendingRequest p = it.value();
    m_requests.erase(it);
    JSValueRef arg;
    if (fulfilled) {
        arg = jsonValue(value);
    } else {
        JSValueRef text = JSValueMakeString(m_ctx, JSStr(textOf(value)));
        arg = JSObjectMakeError(m_ctx, 1, &text, nullptr);
    }
    JSObjectCallAsFunction(m_ctx, fulfilled ? p.resolve : p.reject, nullptr, 1, &arg, nullptr);
    JSValueUnprotect(m_ctx, p.resolve);
    JSValueUnprotect(m_ctx, p.reject);
}
