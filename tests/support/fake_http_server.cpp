/*
 * A local HTTP stub for tests: a QTcpServer accepts connections, and each socket gets its own byte
 * buffer that is parsed into Request values once headers and body are complete. Each parsed
 * request is stored in m_requests and then passed to answer(), which looks up a handler in the
 * exact routes first, then in the prefix routes, and writes the Reply. listen() must succeed
 * before port(), baseUrl() or url() give a usable address. Routes may be added or replaced at any
 * time, and the next request uses them.
 */
#include "fake_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

bool FakeHttpServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray FakeHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
}

bool FakeHttpServer::listen()
{
    // Port 0 lets the system pick a free port. port() reports the chosen one only after this
    // succeeds.
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

quint16 FakeHttpServer::port() const
{
    return m_server.serverPort();
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString FakeHttpServer::url(const QString &pathAndQuery) const
{
    return baseUrl() + pathAndQuery;
}

void FakeHttpServer::route(const QString &path, const Reply &reply)
{
    // QHash::insert replaces any earlier route for the same path, so a later call wins.
    m_routes.insert(path, [reply](const Request &) { return reply; });
}

void FakeHttpServer::route(const QString &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void FakeHttpServer::routePrefix(const QString &prefix, Handler handler)
{
    // Prefixes are tried in the order they were added, and the first match wins.
    m_prefixRoutes.append({prefix, std::move(handler)});
}

FakeHttpServer::Reply FakeHttpServer::text(const QByteArray &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::json(const QByteArray &body, int status, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::redirect(const QString &location, int status)
{
    Reply r;
    r.status = status;
    r.headers.append({"Location", location.toUtf8()});
    return r;
}

QList<FakeHttpServer::Request> FakeHttpServer::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const auto &r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

void FakeHttpServer::onConnection()
{
    // A single newConnection signal can stand for several queued sockets, so all of them are
    // drained here.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer is shared by copies of the lambda and lives as long as that socket's
        // connection. It holds partial data between readyRead calls.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // one request or more, each complete before it is answered
            for (;;) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                Request req;
                // For example, "GET /a?x=1 HTTP/1.1" gives method "GET" and target "/a?x=1".
                // Missing parts become empty.
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                req.method = first.value(0);
                req.target = first.value(1);
                qint64 length = 0;
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines[i].trimmed();
                    const qsizetype colon = line.indexOf(':');
                    // Lines without a name before the colon are skipped, and so is the empty line.
                    if (colon <= 0)
                        continue;
                    const QByteArray name = line.left(colon).trimmed();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    req.headers.append({name, value});
                    if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                        length = value.toLongLong();
                }
                // This waits for the whole body. For example, with the header end at 40 and
                // Content-Length 10, 54 bytes must be buffered. Without Content-Length the body is
                // empty.
                if (buffer->size() < end + 4 + length)
                    return;
                req.body = buffer->mid(end + 4, length);
                // Only this request's bytes are dropped, so a following request in the same buffer
                // is parsed on the next pass of the loop.
                buffer->remove(0, end + 4 + length);
                const QUrl u = QUrl(QString::fromUtf8(req.target));
                req.path = u.path();
                req.query = QUrlQuery(u);
                m_requests.append(req);
                answer(socket, req);
            }
        });
    }
}

void FakeHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    Reply reply;
    // An exact path match takes priority over every prefix route.
    if (auto it = m_routes.constFind(request.path); it != m_routes.constEnd()) {
        reply = it.value()(request);
    } else {
        bool found = false;
        for (const auto &[prefix, handler] : m_prefixRoutes) {
            if (request.path.startsWith(prefix)) {
                reply = handler(request);
                found = true;
                break;
            }
        }
        if (!found)
            reply = text("not found", 404);
    }
    // Nothing is written and the socket stays open, so the client sees a timeout.
    if (reply.hang)
        return;
    // The reason phrase is always the fixed word "Status". Only the number varies.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    // For HEAD, Content-Length still gives the body size, but the body is left out.
    if (request.method != "HEAD")
        out += reply.body;
    // The socket may be deleted through deleteLater after a disconnect before a delayed send runs.
    // The QPointer turns that into a no-op, and the timer's socket context drops the call as well.
    QPointer<QTcpSocket> s = socket;
    auto send = [s, out] {
        if (!s)
            return;
        s->write(out);
        s->disconnectFromHost();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, send);
    else
        send();
}
