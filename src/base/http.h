#pragma once
#include "base/json.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

struct HttpOptions
{
    QString method = QStringLiteral("GET");
    Json headers = Json::object(); // name -> value; merged over the base headers
    Json responseType;             // null: JSON when the server declares JSON, text otherwise
    bool followRedirects = true;
    int maxRedirects = 10;
};

struct HttpResponse
{
    int statusCode = 0;
    QUrl url; // after redirects
    QByteArray body;
    Json data; // decoded JSON when declared as JSON, else the body as text
    bool isJson = false;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray header(const QByteArray &name) const; // case-insensitive, first match
    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
};

struct HttpError
{
    enum Kind { Network, Timeout, Cancelled, TooManyRedirects, Decode, BadOptions };
    Kind kind = Network;
    QString message;
};

// Exactly one of the two is present.
struct HttpResult
{
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    bool ok() const { return response.has_value(); }
};

// Aborts the requests it was given to; they answer with a Cancelled failure.
class CancelToken
{
public:
    CancelToken();
    void cancel();
    bool isCancelled() const;
    // internal: the reply aborts when the token is cancelled
    void bind(QNetworkReply *reply) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

struct HttpRequestArgs
{
    Json data;             // body: text sent as is, map or list as JSON; null for none
    Json queryParameters;  // map, appended to the address
    std::optional<HttpOptions> options;
    std::optional<CancelToken> cancelToken;
    bool isShowErrorToast = true;
};

// The client of the application's own requests, one per thread. Every status is
// an answer (HttpResult::response); only transport failures are errors.
class Http : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const HttpResult &)>;
    static constexpr int connectTimeoutMs = 8000;
    static constexpr int receiveTimeoutMs = 8000;

    static Http *share();
    // `done` runs on this thread, and only while `context` lives.
    void request(const QString &url, const HttpRequestArgs &args, QObject *context, Done done);
    // GET whatever the options say.
    static void get(const QString &url, HttpRequestArgs args, QObject *context, Done done);
    static HttpOptions checkOptions(std::optional<HttpOptions> options);
    // From a script's map: method, headers, responseType (absent or null only).
    // Null gives nothing with `error` left empty; a failed conversion gives nothing
    // and sets `error`.
    static std::optional<HttpOptions> optFromMap(const Json &map, QString *error = nullptr);
    // The address as it may be logged: no user info, no fragment, query values dropped.
    static QString redactUrl(const QUrl &url);
    QNetworkAccessManager *manager() { return &m_manager; }

private:
    Http();
    void finish(QNetworkReply *reply);
    QNetworkAccessManager m_manager;
};
