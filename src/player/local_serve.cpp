/*
 * Runs two small HTTP servers on this thread's event loop: a proxy that forwards GET and HEAD
 * requests to upstream addresses it has been told about, and a page that lets a phone send text
 * into the application. A proxy request's path is the marker followed by the upstream address. It
 * is refused unless that address was registered through getFilterADUrl or appeared in a playlist
 * the proxy already served. Playlists ending in .m3u8 are rebuilt with ParserM3u8, while other
 * requests go to a LocalServeExchange. The exchange sends a playlist whole and streams any other
 * body, slowing the upstream while the client's socket is behind. Each start of the input page
 * draws a new random token, and its submissions are published on the event bus.
 */
#include "player/local_serve.h"

#include "base/event_bus.h"
#include "base/http.h"
#include "base/toast.h"
#include "player/hls_playlist.h"
#include "player/parser_m3u8.h"

#include <QCoreApplication>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcServe)
Q_LOGGING_CATEGORY(lcServe, "vorna.player.serve")

namespace {
// Set only by the first LocalServe constructed and cleared only by that instance's destructor, so
// a second instance never replaces it.
LocalServe *g_instance = nullptr;

using Status = QHttpServerResponder::StatusCode;
// Sent as the content type of every playlist the proxy answers in one piece, whatever type the
// upstream gave.
const QByteArray playlistType = QByteArrayLiteral("application/vnd.apple.mpegurl");
// Largest number of addresses kept in m_derived; once it is passed, the oldest are evicted first.
constexpr qsizetype maxDerived = 50000;
// Most bytes taken from the upstream reply per read when streaming to the client.
constexpr qint64 readChunk = 64 * 1024;
// Limits both the upstream reply's read buffer and how much may wait in the client socket before
// pumping pauses.
constexpr qint64 socketHighWater = 512 * 1024;
// A playlist body held in memory above this size (16 MiB) gets a 500 instead of an answer.
constexpr qint64 maxBufferedPlaylist = 16 * 1024 * 1024;

QString trText(const char *text)
{
    return QCoreApplication::translate("LocalServe", text);
}

// JSON string literal that is also safe inside an HTML <script> element.
QString jsString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '<': case '>': case '&': case '\'': case 0x2028: case 0x2029:
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            break;
        default:
            // Remaining control characters are escaped the same way, so the result is always one
            // valid string literal.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Sixteen random bytes from OpenSSL as 32 hex characters, or an empty array when the generator
// fails; callers treat empty as "no token".
QByteArray randomToken()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex();
}

// The request target as sent: path and query, still percent-encoded.
QString rawTarget(const QHttpServerRequest &request)
{
    const QUrl url = request.url();
    // The encoded form is kept so an upstream address embedded after the marker, with its own
    // percent-escapes and query, is passed on unchanged.
    QString target = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return target;
}

QString hostForUrl(const QHostAddress &address)
{
    // IPv6 literals need brackets before a port is appended in a URL.
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QLatin1Char('[') + address.toString() + QLatin1Char(']');
    return address.toString();
}
} // namespace

// One proxied request: the responder, the client's socket and the upstream reply.
class LocalServeExchange : public QObject
{
public:
    // Takes ownership of the responder, and the owning LocalServe is its QObject parent. The
    // exchange deletes itself through finish or drop once the request is over.
    LocalServeExchange(LocalServe *owner, const QHttpServerRequest &request, QHttpServerResponder &&responder)
        : QObject(owner), m_owner(owner), m_responder(std::make_unique<QHttpServerResponder>(std::move(responder)))
    {
        m_socket = m_responder->socket();
        m_isHead = request.method() == QHttpServerRequest::Method::Head;
        // The Range header is kept so partial requests, such as a player seeking in a media file,
        // are forwarded upstream.
        m_range = request.value(QByteArrayLiteral("Range"));
        if (m_range.isEmpty())
            m_range = request.value(QByteArrayLiteral("range"));
        if (m_socket) {
            connect(m_socket, &QObject::destroyed, this, &LocalServeExchange::drop);
            connect(m_socket, &QAbstractSocket::disconnected, this, &LocalServeExchange::drop);
            // Each time the socket drains, pumping resumes; this is the back-pressure half of the
            // stream loop.
            connect(m_socket, &QIODevice::bytesWritten, this, [this] { pump(); });
        }
    }

    // An exchange destroyed before its reply ended cancels the upstream transfer and detaches
    // first, so no reply signal reaches a deleted object.
    ~LocalServeExchange() override
    {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    // Sends one complete response and ends the exchange. If the client has gone, nothing is
    // written and the exchange is dropped.
    void answer(const QByteArray &body, const QByteArray &type, int status)
    {
        if (!alive())
            return drop();
        if (type.isEmpty())
            m_responder->write(body, {}, Status(status));
        else
            m_responder->write(body, {{QByteArrayLiteral("Content-Type"), type}}, Status(status));
        finish();
    }

    // Starts the upstream request. Unlike the client's request, redirects are followed by Qt here,
    // up to 10, and never from HTTPS to HTTP.
    void passThrough(const QString &upstream)
    {
        m_upstream = upstream;
        QNetworkRequest req(QUrl::fromEncoded(upstream.toUtf8()));
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        req.setMaximumRedirectsAllowed(10);
        req.setTransferTimeout(Http::receiveTimeoutMs);
        // Identity keeps Content-Length true to the bytes passed on.
        req.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
        if (!m_range.isEmpty())
            req.setRawHeader(QByteArrayLiteral("Range"), m_range);
        QNetworkAccessManager *nam = Http::share()->manager();
        m_reply = m_isHead ? nam->head(req) : nam->get(req);
        // Caps buffered upstream data so a slow client makes the download wait instead of filling
        // memory.
        m_reply->setReadBufferSize(socketHighWater);
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { pump(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { upstreamFinished(); });
    }

private:
    // Writing is only attempted while the client socket exists and is connected.
    bool alive() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

    // Marks the exchange done so late signals are ignored, then deletes it from the event loop.
    void finish()
    {
        m_done = true;
        deleteLater();
    }

    // Runs when the client disconnects or its socket is destroyed. It forgets the socket and
    // aborts the upstream; m_done makes repeated calls harmless.
    void drop()
    {
        if (m_done)
            return;
        m_done = true;
        m_socket = nullptr;
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
        }
        deleteLater();
    }

    // Returns 0 until the upstream's HTTP status is known, which is how pump and upstreamFinished
    // tell "no response yet" or "failed" from a real status.
    int upstreamStatus() const
    {
        const QVariant v = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return v.isValid() ? v.toInt() : 0;
    }

    // Called on upstream data and on socket progress. It decides once whether the body is a
    // playlist, then either leaves it for upstreamFinished or copies it out while the socket has
    // room.
    void pump()
    {
        if (m_done || !m_reply)
            return;
        if (!alive())
            return drop();
        const int status = upstreamStatus();
        if (status == 0)
            return;
        if (!m_decided) {
            // Wait for enough bytes to tell a playlist from media.
            if (m_reply->bytesAvailable() < 7 && !m_reply->isFinished())
                return;
            // Either the body starting with #EXTM3U or a content type containing mpegurl marks a
            // playlist, since upstreams often mislabel HLS.
            const QByteArray type = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().toLower();
            m_buffered = m_reply->peek(7) == "#EXTM3U" || type.contains("mpegurl");
            m_decided = true;
            // Zero lifts the read-buffer limit, so the whole playlist can accumulate until the
            // reply finishes.
            if (m_buffered)
                m_reply->setReadBufferSize(0);
        }
        // The size check runs on every report, so an oversized playlist is refused while it is
        // still arriving.
        if (m_buffered && m_reply->bytesAvailable() > maxBufferedPlaylist)
            return answer({}, {}, 500);
        if (m_buffered || m_isHead)
            return; // answered whole when the upstream finishes
        // Headers go out once, just before the first body bytes, using the upstream status seen at
        // that point.
        if (!m_headersSent)
            writeHeaders(status);
        // Copying stops when the socket holds 512 KiB or more; the next bytesWritten call
        // continues the loop.
        while (m_reply->bytesAvailable() > 0 && m_socket->bytesToWrite() < socketHighWater) {
            const QByteArray chunk = m_reply->read(readChunk);
            if (chunk.isEmpty())
                break;
            // Without an upstream length the body is framed by hand: a hex size line, the data,
            // then CRLF. For example, a 65536-byte chunk is preceded by "10000\r\n".
            if (m_chunked) {
                m_responder->writeBody(QByteArray::number(chunk.size(), 16) + "\r\n");
                m_responder->writeBody(chunk);
                m_responder->writeBody("\r\n", 2);
            } else {
                m_responder->writeBody(chunk);
            }
        }
        // The response is ended only after the last upstream byte has been handed to the socket.
        if (m_reply->isFinished() && m_reply->bytesAvailable() == 0)
            complete();
    }

    // Copies the status and a fixed set of upstream headers. It uses chunked encoding only for a
    // GET body of unknown length.
    void writeHeaders(int status)
    {
        m_headersSent = true;
        m_responder->writeStatusLine(Status(status));
        static const QList<QByteArray> passed = {"Content-Type", "Content-Range", "Accept-Ranges",
                                                 "Content-Encoding", "Last-Modified", "ETag"};
        for (const QByteArray &name : passed) {
            if (m_reply->hasRawHeader(name))
                m_responder->writeHeader(name, m_reply->rawHeader(name));
        }
        if (m_reply->hasRawHeader("Content-Length")) {
            m_responder->writeHeader("Content-Length", m_reply->rawHeader("Content-Length"));
        } else if (!m_isHead) {
            m_chunked = true;
            m_responder->writeHeader("Transfer-Encoding", "chunked");
        }
        // A HEAD answer has no body; the empty write ends the header block.
        if (m_isHead)
            m_responder->writeBody("", 0);
    }

    // Ends a streamed or HEAD response. For chunked bodies it writes the terminating "0\r\n\r\n"
    // chunk.
    void complete()
    {
        if (m_done)
            return;
        // If the connection failed mid-transfer, aborting the socket lets the client see a cut
        // response. Sending the terminator would make a truncated body look complete.
        if (isTransportError(m_reply->error())) {
            // Part of the body is gone: the client must not take the rest as whole.
            if (m_socket)
                m_socket->abort();
            return finish();
        }
        if (!m_headersSent)
            writeHeaders(upstreamStatus());
        if (m_chunked)
            m_responder->writeBody("0\r\n\r\n", 5);
        finish();
    }

    // The range covers the connection-level error codes Qt numbers below its proxy errors. HTTP
    // error statuses are not included, so their bodies are passed on normally.
    static bool isTransportError(QNetworkReply::NetworkError e)
    {
        return e > QNetworkReply::NoError && e < QNetworkReply::ProxyConnectionRefusedError;
    }

    // Handles the end of the upstream reply. It answers a playlist in one piece, finishes a HEAD,
    // or drains the rest of a streamed body.
    void upstreamFinished()
    {
        if (m_done)
            return;
        if (!alive())
            return drop();
        const int status = upstreamStatus();
        // No HTTP status means the upstream could not be reached at all; the client gets 400.
        if (status == 0) {
            qCInfo(lcServe) << "upstream failed:" << m_reply->errorString();
            return answer({}, {}, 400);
        }
        if (!m_decided) {
            const QByteArray type = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().toLower();
            m_buffered = m_reply->peek(7) == "#EXTM3U" || type.contains("mpegurl");
            m_decided = true;
        }
        // A playlist's bytes are all in memory now; its content type check and size limit are the
        // same ones pump applies.
        if (m_buffered && !m_isHead) {
            if (m_reply->bytesAvailable() > maxBufferedPlaylist)
                return answer({}, {}, 500);
            const QByteArray body = m_reply->readAll();
            // Only successful playlists add their segment and variant addresses to the allow list.
            // This lets the client's follow-up requests for them pass isAllowed.
            if (status >= 200 && status < 300 && m_owner)
                m_owner->allowReferenced(QString::fromUtf8(body), m_upstream);
            return answer(body, playlistType, status);
        }
        // HEAD bodies are never buffered, so a HEAD for a playlist also ends here with headers
        // only.
        if (m_isHead)
            return complete();
        pump(); // completes once the client has taken the rest
    }

    // These are guarded pointers because the server, the socket or the reply may be destroyed
    // while the exchange waits for signals.
    QPointer<LocalServe> m_owner;
    std::unique_ptr<QHttpServerResponder> m_responder;
    QPointer<QTcpSocket> m_socket;
    QPointer<QNetworkReply> m_reply;
    QString m_upstream;
    // Empty when the client sent no Range header; it is then not forwarded.
    QByteArray m_range;
    bool m_isHead = false;
    // m_decided and m_buffered record the one-time choice between answering a playlist whole and
    // streaming the body.
    bool m_decided = false;
    bool m_buffered = false;
    bool m_headersSent = false;
    bool m_chunked = false;
    // Once set, every later signal handler returns at once.
    bool m_done = false;
};

LocalServe::LocalServe(QObject *parent) : LocalServe(Options{}, parent) {}

LocalServe::LocalServe(const Options &options, QObject *parent) : QObject(parent), m_options(options)
{
    if (!g_instance)
        g_instance = this;
}

LocalServe::~LocalServe()
{
    // The host registration and the global instance are cleared only if they point at this object.
    if (InputServerHost::get() == this)
        InputServerHost::set(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
    delete m_adServer;
    delete m_inputServe;
}

LocalServe *LocalServe::instance()
{
    return g_instance;
}

// Takes the first IPv4, non-loopback address of an interface that is both up and running, in the
// order Qt lists interfaces.
std::optional<QHostAddress> LocalServe::getLocalIP()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip;
        }
    }
    return std::nullopt;
}

QHostAddress LocalServe::bindAddress() const
{
    if (m_options.bindAddress)
        return *m_options.bindAddress;
    // Never all interfaces: without a network address only this machine.
    return getLocalIP().value_or(QHostAddress(QHostAddress::LocalHost));
}

// Returns a server listening on bindAddress() and stores the actual port in boundPort, so port 0
// yields the port the system picked; it returns null on failure.
QHttpServer *LocalServe::listen(quint16 port, quint16 *boundPort)
{
    // Created without a parent so a failed listen can delete it; on success it is re-parented to
    // the HTTP server and dies with it.
    auto *tcp = new QTcpServer;
    const QHostAddress address = bindAddress();
    if (address.isNull() || !tcp->listen(address, port)) {
        qCWarning(lcServe) << "cannot listen on" << address.toString() << port << tcp->errorString();
        delete tcp;
        return nullptr;
    }
    auto *server = new QHttpServer(this);
    tcp->setParent(server);
    server->bind(tcp);
    *boundPort = tcp->serverPort();
    return server;
}

// --- advertisement-filter proxy

quint16 LocalServe::adPort() const
{
    // Returns the bound port while the proxy runs, otherwise the configured one, which may be 0.
    return m_isAdRunning ? m_adBoundPort : m_options.adPort;
}

// The proxy's base URL ends in '/', so appending marker and an upstream gives a full proxied
// address.
QString LocalServe::adLocalServeUrl() const
{
    if (!m_isAdRunning)
        return {};
    return QStringLiteral("http://%1:%2/").arg(hostForUrl(bindAddress())).arg(m_adBoundPort);
}

std::optional<QString> LocalServe::getFilterADUrl(const QString &url)
{
    const QString key = upstreamKey(url);
    if (!key.isEmpty())
        m_registered.insert(key);
    if (!startADFilterLocalServe())
        return std::nullopt;
    return adLocalServeUrl() + marker + url;
}

// Always closes any running proxy and listens again, so each call gives a fresh server.
bool LocalServe::startADFilterLocalServe()
{
    closeADFilterLocalServe();
    // With "any port" a restart keeps the port it had, so earlier addresses stay valid.
    quint16 port = m_options.adPort;
    QHttpServer *server = nullptr;
    // With port 0, if the port from the last run is still free it is reused. Otherwise a new free
    // port is taken and older proxied addresses stop working.
    if (port == 0 && m_adBoundPort != 0)
        server = listen(m_adBoundPort, &m_adBoundPort);
    if (!server)
        server = listen(port, &m_adBoundPort);
    if (!server) {
        m_isAdRunning = false;
        return false;
    }
    server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handleProxy(request, std::move(responder));
    });
    m_adServer = server;
    m_isAdRunning = true;
    return true;
}

void LocalServe::closeADFilterLocalServe()
{
    if (!m_adServer)
        return;
    m_isAdRunning = false;
    // Closing the listeners now frees the port at once, before the deferred deletion, so a restart
    // can bind it again.
    for (QTcpServer *tcp : m_adServer->servers())
        tcp->close();
    m_adServer->deleteLater();
    m_adServer = nullptr;
}

QString LocalServe::upstreamKey(const QString &url)
{
    const QUrl u = QUrl::fromEncoded(url.toUtf8());
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || u.host().isEmpty())
        return {};
    return u.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

// An address passes if its normal form was registered directly or taken from a served playlist.
bool LocalServe::isAllowed(const QString &upstream) const
{
    const QString key = upstreamKey(upstream);
    return !key.isEmpty() && (m_registered.contains(key) || m_derived.contains(key));
}

// Adds every address the playlist refers to, resolved against base. A key already present keeps
// its original place in the eviction order.
void LocalServe::allowReferenced(const QString &playlistText, const QString &base)
{
    for (const QString &url : HlsParser::referencedUrls(playlistText, base)) {
        const QString key = upstreamKey(url);
        if (key.isEmpty() || m_derived.contains(key))
            continue;
        m_derived.insert(key);
        m_derivedOrder.enqueue(key);
        // First in, first out: the 50001st distinct address evicts the oldest one.
        while (m_derivedOrder.size() > maxDerived)
            m_derived.remove(m_derivedOrder.dequeue());
    }
}

// Checks run in this order: the method (405), then the marker prefix (403), then the allow list
// (403). Only then is an exchange created.
void LocalServe::handleProxy(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QString target = rawTarget(request);
    const QString prefix = QLatin1Char('/') + marker;
    const auto method = request.method();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
        responder.write(Status::MethodNotAllowed);
        return;
    }
    if (!target.startsWith(prefix)) {
        responder.write(Status::Forbidden);
        return;
    }
    // The rest of the path is the upstream address itself, still percent-encoded as the client
    // sent it.
    const QString upstream = target.mid(prefix.size());
    if (!isAllowed(upstream)) {
        qCInfo(lcServe) << "refused an upstream that was not registered";
        responder.write(Status::Forbidden);
        return;
    }
    auto *exchange = new LocalServeExchange(this, request, std::move(responder));
    // Only GET requests whose address ends in .m3u8 are parsed and rebuilt. An address with a
    // query after ".m3u8" is passed through like media, and its body is still buffered if it
    // starts with #EXTM3U.
    if (!upstream.endsWith(QLatin1String(".m3u8")) || method == QHttpServerRequest::Method::Head) {
        exchange->passThrough(upstream);
        return;
    }
    // The exchange may delete itself if the client disconnects before parsing ends, so the
    // callback checks the guard before touching it.
    QPointer<LocalServeExchange> guard(exchange);
    ParserM3u8::parserM3u8(upstream, Json(), false, exchange, [this, guard, upstream](const ParserM3u8::Result &r) {
        if (!guard)
            return;
        if (!r.failure.isEmpty()) {
            qCInfo(lcServe) << "playlist failed:" << r.failure;
            guard->answer({}, {}, 500);
            return;
        }
        // If the parser produced no playlist, the upstream is proxied unchanged.
        if (!r.playlist) {
            guard->passThrough(upstream);
            return;
        }
        // The rebuilt text is what the client receives; it is also what the allow list is extended
        // from, using the playlist's base URI.
        const auto text = ParserM3u8::createM3u8Text(*r.playlist, *r.text);
        if (!text) {
            guard->answer({}, {}, 500);
            return;
        }
        allowReferenced(*text, r.playlist->baseUri);
        guard->answer(text->toUtf8(), playlistType, 200);
    });
}

// --- phone-input page

quint16 LocalServe::inputPort() const
{
    // Returns the bound port while the page is served, otherwise the configured one.
    return m_inputServe ? m_inputBoundPort : m_options.inputPort;
}

// Before the page starts, the token is empty and the port is the configured one, so the address is
// only usable while running.
QString LocalServe::inputLocalServeUrl() const
{
    return QStringLiteral("http://%1:%2/%3/")
        .arg(hostForUrl(bindAddress()))
        .arg(inputPort())
        .arg(QString::fromLatin1(m_inputToken));
}

// Any earlier page is closed first, so each start invalidates addresses handed out before.
bool LocalServe::startInputLocalServe(const QString &text)
{
    closeInputLocalServe(false);
    m_inputText = text;
    // A new token per start means a URL from an older QR code is refused with 403.
    m_inputToken = randomToken();
    // A failed token or listen shows the failure toast and leaves the page stopped.
    QHttpServer *server = m_inputToken.isEmpty() ? nullptr : listen(m_options.inputPort, &m_inputBoundPort);
    if (!server) {
        Toast::showToast(trText("扫码输入服务启动失败～"));
        return false;
    }
    server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handleInput(request, std::move(responder));
    });
    m_inputServe = server;
    return true;
}

void LocalServe::closeInputLocalServe(bool showToast)
{
    Q_UNUSED(showToast) // closing a listening socket of our own cannot fail
    if (!m_inputServe)
        return;
    for (QTcpServer *tcp : m_inputServe->servers())
        tcp->close();
    m_inputServe->deleteLater();
    m_inputServe = nullptr;
    m_inputToken.clear();
}

std::optional<QString> LocalServe::startInputServer(const QString &initialText)
{
    if (!startInputLocalServe(initialText))
        return std::nullopt;
    return inputLocalServeUrl();
}

void LocalServe::stopInputServer()
{
    closeInputLocalServe(true);
}

// Accepts only paths equal to "/" plus the token, or that prefix followed by '/'. The boundary
// check keeps "/<token>x" from matching.
void LocalServe::handleInput(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QUrl url = request.url();
    const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    const QByteArray root = '/' + m_inputToken;
    // The token is compared in constant time.
    const bool tokenOk = !m_inputToken.isEmpty() && path.size() >= root.size()
        && CRYPTO_memcmp(path.constData(), root.constData(), size_t(root.size())) == 0
        && (path.size() == root.size() || path.at(root.size()) == '/');
    if (!tokenOk) {
        responder.write(Status::Forbidden);
        return;
    }
    // rest is whatever follows the token, decoded and without its leading slash.
    const QString rest = QUrl::fromPercentEncoding(path.mid(root.size())).remove(0, 1);
    const QUrlQuery query(url);
    // A request without query items gets the page only for the bare token path with no "?" at all;
    // anything else is a 400.
    if (query.isEmpty()) {
        if (rest.isEmpty() && !url.hasQuery()) {
            responder.write(getHtmlString().toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"));
            return;
        }
        responder.write(Status::BadRequest);
        return;
    }
    // Any request with query items is treated as a submission. A missing value1 publishes an
    // invalid QVariant.
    const QVariant value = query.hasQueryItem(QStringLiteral("value1"))
        ? QVariant(query.queryItemValue(QStringLiteral("value1"), QUrl::FullyDecoded))
        : QVariant();
    EventBus::emit(QStringLiteral("qrInputServer"), value);
    responder.write(trText("提交成功，请查看电视端").toUtf8(), QByteArrayLiteral("text/plain; charset=utf-8"));
}

// Fills the page template. Values inside the script go through jsString and the visible labels
// through HTML escaping, since each lands in a different context.
QString LocalServe::getHtmlString() const
{
    const QString placeholder = trText("请输入内容").toHtmlEscaped();
    const QString submit = trText("提交").toHtmlEscaped();
    QString html = QStringLiteral(R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
<title>vorna影视</title>
<style>
body { margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center;
       background: #f2f2f2; font-family: sans-serif; }
.card { background: #fff; border-radius: 12px; box-shadow: 0 4px 16px rgba(0,0,0,0.12);
        padding: 24px; width: 80%; max-width: 420px; }
h1 { font-size: 22px; margin: 0 0 16px; text-align: center; }
form { display: flex; flex-direction: column; gap: 12px; }
#inputField { font-size: 16px; padding: 10px; border: 1px solid #ccc; border-radius: 8px; resize: vertical; }
#submitButton { font-size: 16px; padding: 10px; border: none; border-radius: 8px; background: #4caf50; color: #fff; }
</style>
</head>
<body>
<div class="card">
<h1>vorna影视</h1>
<form id="inputForm" onsubmit="return false;">
<textarea id="inputField" rows="2" placeholder="%1"></textarea>
<button type="button" id="submitButton">%2</button>
</form>
</div>
<script>
var field = document.getElementById("inputField");
field.value = %3;
document.getElementById("submitButton").addEventListener("click", function () {
  var value = field.value.trim();
  if (!value) return;
  var xhr = new XMLHttpRequest();
  xhr.open("GET", %4 + "?&value1=" + encodeURIComponent(value));
  xhr.onload = function () {
    if (xhr.status === 200) { alert(%5); field.value = ""; }
    else { alert(%6); }
  };
  xhr.onerror = function () { alert(%6); };
  xhr.send();
});
</script>
</body>
</html>
)");
    // %6, the failure message, appears twice in the template and both uses are replaced. The
    // submit URL carries the token so the page's own request passes handleInput.
    return html.arg(placeholder, submit, jsString(m_inputText), jsString(inputLocalServeUrl()),
                    jsString(trText("提交成功")), jsString(trText("提交失败，请重试。请保持二维码为可见状态。")));
}
