/*
 * Sends HTTP(S) requests for callers and hands the outcome to a callback as either a response or
 * an error. Each thread gets its own Http through share(). request() builds the URL and headers,
 * starts the reply, and uses two single-shot timers per reply: one for connecting and one for the
 * quiet time between arriving data. The finished handler sorts out aborts, network errors and
 * status answers, decodes JSON bodies, logs and toasts failures with query values hidden, and
 * calls the callback only while the caller's context object still exists. A CancelToken shared
 * across threads can abort any reply bound to it, even one started after cancel().
 */
#include "base/http.h"

#include "base/log.h"
#include "base/toast.h"

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <mutex>

namespace {
// Requests carry only the cookies their callers put in the headers.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Returning no cookies and refusing to store any means Set-Cookie answers never feed later
    // requests.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// One instance per thread, because a QNetworkAccessManager serves only the thread it lives in.
thread_local Http *tlHttp = nullptr;

// The name of a dynamic property on the reply. It records why the code aborted the reply, so the
// finished handler can tell a cancel from the two time-outs.
const char *const kAbortProperty = "vornaAbort";

// Strings go through without quotes and null becomes empty text. Anything else becomes compact
// JSON, so 5 gives "5", true gives "true" and [1,2] gives "[1,2]".
QString jsonToText(const Json &v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return QString();
    return QString::fromStdString(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// HTTP status errors of Qt: the reply still is an answer with its status.
bool isStatusError(QNetworkReply::NetworkError e)
{
    const int code = int(e);
    // Qt puts content errors, which come from 4xx answers, in the 201–299 range and server errors,
    // which come from 5xx answers, in 401–499. A 404 therefore arrives as ContentNotFoundError but
    // still carries a status code.
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

bool isJsonMime(const QByteArray &contentType)
{
    QByteArray mime = contentType;
    // "application/problem+json; charset=utf-8" loses its parameters and becomes
    // "application/problem+json", which the +json suffix accepts.
    const int semi = mime.indexOf(';');
    if (semi >= 0)
        mime.truncate(semi);
    mime = mime.trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QString sanitizeMessage(QString message, const QList<QUrl> &urls)
{
    for (const QUrl &u : urls) {
        if (u.isEmpty())
            continue;
        const QString redacted = Http::redactUrl(u);
        // Qt error strings may contain the URL in any of these three spellings, so each one is
        // replaced by the form with its query values hidden before the text is logged or shown.
        for (const QString &form : {u.toString(), u.toDisplayString(), QString::fromUtf8(u.toEncoded())}) {
            if (!form.isEmpty())
                message.replace(form, redacted);
        }
    }
    return message;
}

// Shared by the finished handler and failLater, so the callback and its context outlive the
// request() call.
struct Pending
{
    QPointer<QObject> context;
    bool hasContext = false;
    Http::Done done;
    bool showToast = true;
    QByteArray method;
    QUrl url;
    QTimer *connectTimer = nullptr;
    QTimer *receiveTimer = nullptr;
};

void deliver(const std::shared_ptr<Pending> &p, const HttpResult &result)
{
    if (!p->done)
        return;
    // A caller that passed a context that has since been destroyed gets no callback at all.
    if (p->hasContext && !p->context)
        return;
    p->done(result);
}

void reportFailure(const std::shared_ptr<Pending> &p, const HttpError &error)
{
    qCWarning(lcBase).noquote() << "HTTP" << QString::fromLatin1(p->method) << Http::redactUrl(p->url)
                                << "failed:" << error.message;
    if (!p->showToast)
        return;
    // Any message containing "403" gets the fixed region toast instead of the raw error text.
    if (error.message.contains(QLatin1String("403")))
        Toast::showTopToast(Http::tr("当前源禁止您网络所在的地区访问，请换源～"), 2.0);
    else if (!error.message.isEmpty())
        Toast::showTopToast(error.message, 2.0);
}

void failLater(const std::shared_ptr<Pending> &p, HttpError error, QObject *timerContext)
{
    // Failing on the next event-loop turn keeps the callback from running before request()
    // returns, the same as for real replies.
    QTimer::singleShot(0, timerContext, [p, error] {
        reportFailure(p, error);
        HttpResult r;
        r.error = error;
        deliver(p, r);
    });
}
} // namespace

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        // The lookup ignores case and returns the first match, or an empty array if the header is
        // absent.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

struct CancelToken::State
{
    std::mutex mutex;
    bool cancelled = false;
    QList<QPointer<QNetworkReply>> replies;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

void CancelToken::cancel()
{
    QList<QPointer<QNetworkReply>> replies;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->cancelled = true;
        // The list is taken under the lock but the replies are aborted outside it. invokeMethod
        // runs the abort in each reply's own thread.
        replies.swap(m_state->replies);
    }
    for (const auto &r : replies) {
        if (!r)
            continue;
        QMetaObject::invokeMethod(r.data(), [reply = r] {
            if (reply && reply->isRunning()) {
                reply->setProperty(kAbortProperty, QStringLiteral("cancel"));
                reply->abort();
            }
        });
    }
}

bool CancelToken::isCancelled() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->cancelled;
}

void CancelToken::bind(QNetworkReply *reply) const
{
    bool already;
    {
        std::lock_guard lock(m_state->mutex);
        already = m_state->cancelled;
        // A token cancelled before the bind gets no stored reply. The reply is aborted on its next
        // event-loop turn instead, which covers a cancel that lands between request()'s
        // isCancelled check and this call.
        if (!already)
            m_state->replies.append(reply);
    }
    if (already) {
        QTimer::singleShot(0, reply, [reply] {
            if (reply->isRunning()) {
                reply->setProperty(kAbortProperty, QStringLiteral("cancel"));
                reply->abort();
            }
        });
    }
}

Http::Http()
{
    m_manager.setCookieJar(new NoCookieJar(&m_manager));
    // The finished handler calls deleteLater itself after reading the reply, so the manager must
    // not delete it first.
    m_manager.setAutoDeleteReplies(false);
}

Http *Http::share()
{
    if (!tlHttp) {
        tlHttp = new Http;
        QThread *thread = QThread::currentThread();
        const bool mainThread = QCoreApplication::instance() && thread == QCoreApplication::instance()->thread();
        if (!mainThread) {
            // lives until its worker ends
            QObject::connect(thread, &QThread::finished, thread, [] {
                delete tlHttp;
                tlHttp = nullptr;
            }, Qt::DirectConnection);
        }
    }
    return tlHttp;
}

QString Http::redactUrl(const QUrl &url)
{
    QUrl u = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery);
    QString out = u.toString();
    const QUrlQuery query(url);
    if (!query.isEmpty()) {
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys << item.first + QStringLiteral("=…");
        out += QLatin1Char('?') + keys.join(QLatin1Char('&'));
    }
    return out;
}

HttpOptions Http::checkOptions(std::optional<HttpOptions> options)
{
    // Callers' headers are kept, but the method is forced to GET and redirects are followed, up to
    // 10.
    HttpOptions o = options.value_or(HttpOptions{});
    o.method = QStringLiteral("GET");
    o.followRedirects = true;
    o.maxRedirects = 10;
    return o;
}

std::optional<HttpOptions> Http::optFromMap(const Json &map, QString *error)
{
    auto fail = [error](const QString &text) -> std::optional<HttpOptions> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (error)
        error->clear();
    // A null map means "no options" and is not an error, so the error text stays cleared.
    if (map.is_null())
        return std::nullopt;
    if (!map.is_object())
        return fail(QStringLiteral("request options must be a map"));
    HttpOptions o;
    if (auto it = map.find("method"); it != map.end() && !it->is_null()) {
        if (!it->is_string())
            return fail(QStringLiteral("method must be a text"));
        // "post" becomes "POST", and an empty string falls back to GET.
        o.method = QString::fromStdString(it->get<std::string>()).toUpper();
        if (o.method.isEmpty())
            o.method = QStringLiteral("GET");
    }
    if (auto it = map.find("headers"); it != map.end() && !it->is_null()) {
        if (!it->is_object())
            return fail(QStringLiteral("headers must be a map"));
        o.headers = *it;
    }
    // Any non-null responseType is rejected, since answers are decoded only by their Content-Type.
    if (auto it = map.find("responseType"); it != map.end() && !it->is_null())
        return fail(QStringLiteral("unsupported responseType: %1").arg(QString::fromStdString(it->dump(-1, ' ', false, Json::error_handler_t::replace))));
    o.followRedirects = true;
    o.maxRedirects = 10;
    return o;
}

void Http::get(const QString &url, HttpRequestArgs args, QObject *context, Done done)
{
    args.options = checkOptions(std::move(args.options));
    // Clearing data guarantees that a GET never sends a body.
    args.data = nullptr;
    share()->request(url, args, context, std::move(done));
}

void Http::request(const QString &address, const HttpRequestArgs &args, QObject *context, Done done)
{
    auto p = std::make_shared<Pending>();
    p->context = context;
    p->hasContext = context != nullptr;
    p->done = std::move(done);
    p->showToast = args.isShowErrorToast;
    const HttpOptions opts = args.options.value_or(HttpOptions{});
    p->method = opts.method.trimmed().toUpper().toLatin1();
    if (p->method.isEmpty())
        p->method = "GET";

    QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (args.queryParameters.is_object() && !args.queryParameters.empty()) {
        QUrlQuery query(url);
        // Null values are skipped and arrays repeat their key, so {"id":[1,2]} gives id=1&id=2.
        // The new items are added after any query already in the address.
        for (const auto &[key, value] : args.queryParameters.items()) {
            const QString k = QString::fromStdString(key);
            if (value.is_null())
                continue;
            if (value.is_array()) {
                for (const auto &v : value)
                    query.addQueryItem(k, jsonToText(v));
            } else {
                query.addQueryItem(k, jsonToText(value));
            }
        }
        url.setQuery(query);
    }
    p->url = url;

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // only the web: an address from a script must not reach local files
        failLater(p, HttpError{HttpError::BadOptions, tr("Invalid address: %1").arg(redactUrl(url))}, this);
        return;
    }
    // A token cancelled before sending gets the same delayed Cancelled failure as a failed
    // address.
    if (args.cancelToken && args.cancelToken->isCancelled()) {
        failLater(p, HttpError{HttpError::Cancelled, tr("Request cancelled")}, this);
        return;
    }

    QNetworkRequest req(url);
    req.setRawHeader("User-Agent", QByteArray());
    bool hasContentType = false;
    if (opts.headers.is_object()) {
        for (const auto &[key, value] : opts.headers.items()) {
            if (value.is_null())
                continue;
            const QByteArray name = QByteArray::fromStdString(key);
            if (name.compare("content-type", Qt::CaseInsensitive) == 0)
                hasContentType = true;
            req.setRawHeader(name, jsonToText(value).toUtf8());
        }
    }
    // Redirects are followed only for GET and HEAD, and NoLessSafeRedirectPolicy refuses https to
    // http. Other methods get the 3xx answer back as a response.
    const bool follows = opts.followRedirects && (p->method == "GET" || p->method == "HEAD");
    if (follows) {
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        req.setMaximumRedirectsAllowed(std::max(0, opts.maxRedirects));
    } else {
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }

    QByteArray body;
    const bool hasBody = !args.data.is_null();
    if (hasBody) {
        // A string body is sent as it is, and any other value is serialised as JSON with invalid
        // UTF-8 replaced.
        body = args.data.is_string() ? QByteArray::fromStdString(args.data.get<std::string>())
                                     : QByteArray::fromStdString(args.data.dump(-1, ' ', false, Json::error_handler_t::replace));
        if (!hasContentType)
            req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    }

    QNetworkReply *reply = hasBody ? m_manager.sendCustomRequest(req, p->method, body)
                                   : m_manager.sendCustomRequest(req, p->method);

    // Both timers are children of the reply, so they are deleted with it.
    p->connectTimer = new QTimer(reply);
    p->connectTimer->setSingleShot(true);
    p->connectTimer->setInterval(connectTimeoutMs);
    p->receiveTimer = new QTimer(reply);
    p->receiveTimer->setSingleShot(true);
    p->receiveTimer->setInterval(receiveTimeoutMs);
    auto abortWith = [reply](const char *why) {
        if (reply->isRunning()) {
            reply->setProperty(kAbortProperty, QString::fromLatin1(why));
            reply->abort();
        }
    };
    connect(p->connectTimer, &QTimer::timeout, reply, [abortWith] { abortWith("connect"); });
    // The connect timer runs until the request is sent or its first upload bytes go out.
    connect(p->receiveTimer, &QTimer::timeout, reply, [abortWith] { abortWith("receive"); });
    // connected once the request has gone out (or its body starts to); no send time-out
    auto sent = [t1 = p->connectTimer, t2 = p->receiveTimer] {
        t1->stop();
        t2->start();
    };
    connect(reply, &QNetworkReply::requestSent, p->connectTimer, sent);
    connect(reply, &QNetworkReply::uploadProgress, p->connectTimer, [t1 = p->connectTimer](qint64 bytes, qint64) {
        if (bytes > 0)
            t1->stop();
    });
    auto activity = [t1 = p->connectTimer, t2 = p->receiveTimer] {
        t1->stop();
        t2->start();
    };
    // Every header or data arrival restarts the receive timer, so receiveTimeoutMs limits the
    // silence between chunks, not the whole download.
    connect(reply, &QNetworkReply::metaDataChanged, p->receiveTimer, activity);
    connect(reply, &QNetworkReply::downloadProgress, p->receiveTimer, activity);
    // A redirect starts a new connection, so the connect phase begins again.
    connect(reply, &QNetworkReply::redirected, p->receiveTimer, [t1 = p->connectTimer, t2 = p->receiveTimer] {
        t2->stop();
        t1->start();
    });
    p->connectTimer->start();

    connect(reply, &QNetworkReply::finished, this, [p, reply] {
        // deleteLater comes first, so every return path below frees the reply.
        reply->deleteLater();
        p->connectTimer->stop();
        p->receiveTimer->stop();
        const QString aborted = reply->property(kAbortProperty).toString();
        const QNetworkReply::NetworkError err = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        auto failWith = [&](HttpError::Kind kind, const QString &message) {
            HttpError e{kind, sanitizeMessage(message, {p->url, reply->url()})};
            reportFailure(p, e);
            HttpResult r;
            r.error = e;
            deliver(p, r);
        };
        // The abort reasons are checked before the error code, because abort() makes the code
        // OperationCanceledError, which would hide a time-out.
        if (aborted == QLatin1String("cancel"))
            return failWith(HttpError::Cancelled, Http::tr("Request cancelled"));
        if (aborted == QLatin1String("connect"))
            return failWith(HttpError::Timeout,
                            Http::tr("Connection timed out after %1 seconds").arg(connectTimeoutMs / 1000));
        if (aborted == QLatin1String("receive"))
            return failWith(HttpError::Timeout,
                            Http::tr("No answer received within %1 seconds").arg(receiveTimeoutMs / 1000));
        if (err == QNetworkReply::TooManyRedirectsError)
            return failWith(HttpError::TooManyRedirects, reply->errorString());
        // Status errors that carry a status code fall through and are delivered as normal
        // responses. A 500 answer, for example, reaches the caller with statusCode 500.
        if (err != QNetworkReply::NoError && !(isStatusError(err) && status.isValid()))
            return failWith(err == QNetworkReply::OperationCanceledError ? HttpError::Cancelled
                                : err == QNetworkReply::TimeoutError   ? HttpError::Timeout
                                                                       : HttpError::Network,
                            reply->errorString());

        HttpResponse resp;
        resp.statusCode = status.toInt();
        resp.url = reply->url();
        resp.body = reply->readAll();
        resp.headers = reply->rawHeaderPairs();
        if (isJsonMime(resp.header("Content-Type"))) {
            resp.isJson = true;
            // A JSON type with a blank body gives null data. A body that will not parse is a
            // Decode failure, even on status 200.
            if (resp.body.trimmed().isEmpty()) {
                resp.data = nullptr;
            } else if (auto parsed = parseJson(resp.body)) {
                resp.data = std::move(*parsed);
            } else {
                return failWith(HttpError::Decode,
                                Http::tr("The answer declared as JSON could not be decoded (HTTP %1)")
                                    .arg(resp.statusCode));
            }
        } else {
            // Bodies that are not JSON are handed over as UTF-8 text.
            resp.data = QString::fromUtf8(resp.body).toStdString();
        }
        HttpResult r;
        r.response = std::move(resp);
        deliver(p, r);
    });

    // The bind happens after the finished handler is connected, so an abort triggered by an
    // earlier cancel still reports Cancelled.
    if (args.cancelToken)
        args.cancelToken->bind(reply);
}
