#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 (port 0) for tests. Routes by path;
// answers may be delayed, redirected, never sent, or carry any status and body.
// Every request is recorded with its headers and body.
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // raw request target as sent
        QString path;      // decoded path of the target
        QUrlQuery query;
        QList<QPair<QByteArray, QByteArray>> headers; // names as sent
        QByteArray body;
        bool hasHeader(const QByteArray &name) const;
        QByteArray header(const QByteArray &name) const; // case-insensitive, first match
    };
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;    // wait before answering
        bool hang = false;  // read the request, never answer
    };
    using Handler = std::function<Reply(const Request &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    bool listen(); // 127.0.0.1, a free port
    quint16 port() const;
    QString baseUrl() const; // http://127.0.0.1:<port>
    QString url(const QString &pathAndQuery) const;

    void route(const QString &path, const Reply &reply);
    void route(const QString &path, Handler handler);
    // every path starting with `prefix`
    void routePrefix(const QString &prefix, Handler handler);

    static Reply text(const QByteArray &body, int status = 200);
    static Reply json(const QByteArray &body, int status = 200, const QByteArray &contentType = "application/json");
    static Reply redirect(const QString &location, int status = 302);

    QList<Request> requests() const { return m_requests; }
    // the requests to `path`, oldest first
    QList<Request> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

private:
    void onConnection();
    void answer(class QTcpSocket *socket, const Request &request);
    QTcpServer m_server;
    QHash<QString, Handler> m_routes;
    QList<QPair<QString, Handler>> m_prefixRoutes;
    QList<Request> m_requests;
};
