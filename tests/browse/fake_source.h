#pragma once
// A catalogue site on 127.0.0.1 answering the query keys of an API source:
// no "ac" gives the categories, "t" and "pg" give a page of videos.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

class FakeSource : public QObject
{
public:
    // categories: (type_id, type_name)
    QList<QPair<QString, QString>> classes{{"1", "电影"}, {"2", "电视剧"}};
    // Number of videos on each non-empty page; the JSON total is pages * perPage, e.g. 3 * 2 = 6
    // with the defaults.
    int perPage = 2;
    // Page numbers below 1 also give an empty list, and that includes a missing or non-numeric pg,
    // which toInt turns into 0.
    int pages = 3;       // pages after this one are empty
    QString coverBase;   // prefix of vod_pic; the server's own /cover.png when empty
    // A key with no entry replies with delay 0; only video pages are ever delayed, never
    // categories or the cover.
    QHash<QString, int> delayMs; // "t/pg" -> delay
    // Cover requests are not logged; a category request is logged even when failClasses makes it
    // fail, so retries can be counted.
    QStringList requests;        // "t/pg", or "class"
    bool failClasses = false;

    FakeSource()
    {
        // Drains every pending connection in one go, since several may be queued by the time the
        // slot runs.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(s);
        });
        // Port 0 lets the system choose; if listening fails, serverPort and so port() return 0,
        // which the tests check.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    QString api() const { return QStringLiteral("http://127.0.0.1:%1/api.php/provide/vod").arg(port()); }
    // Example: videoName("1", 3, 1) gives 视频1-3-1, the second video (i = 1) on page 3 of category
    // 1, as built by answer.
    static QString videoName(const QString &t, int page, int i) { return QStringLiteral("视频%1-%2-%3").arg(t).arg(page).arg(i); }

private:
    QTcpServer m_server;

    void serve(QTcpSocket *s)
    {
        // The socket is the context object, so this connection goes away with the socket itself.
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            // Peeks instead of reading, so a partial head stays buffered until the next readyRead;
            // only the first 8192 bytes are searched for the blank line.
            const QByteArray head = s->peek(8192);
            if (!head.contains("\r\n\r\n"))
                return;
            // Throws away everything buffered, including any body; only the request line is used.
            s->readAll();
            // Splits a request line such as "GET /path?query HTTP/1.1" on spaces; value(1) is the
            // target, or an empty string if the line has no second part.
            const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
            const QUrl url(QString::fromLatin1(line.value(1)));
            answer(s, url);
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    void answer(QTcpSocket *s, const QUrl &url)
    {
        if (url.path() == QLatin1String("/cover.png")) {
            static const QByteArray png = QByteArray::fromBase64(
                "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
            reply(s, 200, "image/png", png);
            return;
        }
        const QUrlQuery q(url);
        // Any request without an "ac" query item counts as a category request, whatever its path.
        if (!q.hasQueryItem(QStringLiteral("ac"))) {
            requests.append(QStringLiteral("class"));
            if (failClasses) {
                reply(s, 500, "text/plain", "down");
                return;
            }
            QJsonArray list;
            for (const auto &c : classes)
                list.append(QJsonObject{{"type_id", c.first}, {"type_name", c.second}});
            reply(s, 200, "application/json", QJsonDocument(QJsonObject{{"class", list}}).toJson());
            return;
        }
        const QString t = q.queryItemValue(QStringLiteral("t"));
        const int pg = q.queryItemValue(QStringLiteral("pg")).toInt();
        const QString key = t + QLatin1Char('/') + QString::number(pg);
        requests.append(key);
        QJsonArray list;
        if (pg >= 1 && pg <= pages) {
            // Each video's cover points back at this server unless coverBase overrides it.
            const QString cover = coverBase.isEmpty() ? QStringLiteral("http://127.0.0.1:%1/cover.png").arg(port()) : coverBase;
            for (int i = 0; i < perPage; ++i)
                list.append(QJsonObject{{"vod_id", key + QLatin1Char('-') + QString::number(i)},
                                        {"vod_name", videoName(t, pg, i)},
                                        {"type_name", t == QLatin1String("1") ? "电影" : "电视剧"},
                                        {"vod_pic", cover},
                                        {"vod_remarks", "HD"}});
        }
        // total is always pages * perPage, even for an empty page past the end.
        const QByteArray body = QJsonDocument(QJsonObject{{"list", list}, {"total", pages * perPage}}).toJson();
        const int delay = delayMs.value(key, 0);
        // The QPointer becomes null if the socket is deleted during the delay (deleteLater on
        // disconnect), so the timer then writes nothing.
        QPointer<QTcpSocket> guard(s);
        // Even with delay 0 the reply goes out later from the event loop; this is the context, so
        // the timer is dropped if the FakeSource goes first.
        QTimer::singleShot(delay, this, [this, guard, body] {
            if (guard)
                reply(guard, 200, "application/json", body);
        });
    }

    static void reply(QTcpSocket *s, int status, const QByteArray &type, const QByteArray &body)
    {
        // Every status other than 200 gets the reason "Error"; Content-Length is the byte size of
        // the body, so UTF-8 JSON is counted correctly.
        QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") + "\r\nContent-Type: " + type
                       + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        s->write(r);
        // Connection: close together with disconnectFromHost makes each exchange a single reply;
        // the disconnected signal then triggers deleteLater, set up in serve.
        s->disconnectFromHost();
    }
};
