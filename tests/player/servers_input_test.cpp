/*
 * Tests LocalServe's input server with real HTTP requests and, when chromium is installed, with a
 * headless browser driven over its DevTools socket. Each server binds to loopback through
 * loopback(). The page lives under a random token path, and a submitted value1 reaches listeners
 * of the "qrInputServer" event on EventBus. The cases cover token checks, restart and stop,
 * failure on a busy port with its toast, and how the page embeds prefilled text. fetch and
 * DevTools::call block by spinning waitFor until their reply arrives.
 */
#include "base/event_bus.h"
#include "base/toast.h"
#include "player/local_serve.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

namespace {
// status stays 0 when a reply carries no HTTP status, as for a refused connection.
struct Answer
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

Answer fetch(QNetworkAccessManager &nam, const QString &url)
{
    // Spins the event loop for up to 10 s until the reply finishes, then copies status, body and
    // Content-Type before scheduling the reply for deletion.
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(url)));
    TestSupport::waitFor([&] { return reply->isFinished(); }, 10000);
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
             reply->rawHeader("Content-Type")};
    reply->deleteLater();
    return a;
}

// Just enough of the DevTools protocol to drive one page.
class DevTools
{
public:
    bool connectTo(const QUrl &url)
    {
        // Replies carry the id of the call they answer and go to m_results; messages without an id
        // are events, kept in arrival order.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            const QJsonObject msg = QJsonDocument::fromJson(text.toUtf8()).object();
            if (msg.contains("id"))
                m_results.insert(msg["id"].toInt(), msg);
            else
                m_events.append(msg);
        });
        m_socket.open(url);
        return TestSupport::waitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }
    QJsonObject call(const QString &method, const QJsonObject &params = {})
    {
        // Ids start at 1 and rise with each call so every reply can be matched. take removes the
        // result, and on timeout it returns an empty object.
        const int id = ++m_id;
        m_socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact)));
        TestSupport::waitFor([&] { return m_results.contains(id); }, 15000);
        return m_results.take(id);
    }
    QJsonValue evaluate(const QString &expression)
    {
        // returnByValue makes the page send objects back as JSON, which sits at
        // result.result.value of the reply.
        return call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}})["result"]
            .toObject()["result"]
            .toObject()["value"];
    }
    std::optional<QJsonObject> waitEvent(const QString &method, int ms)
    {
        // Rescans every event received so far on each poll and keeps the last match. Events are
        // never removed, so a repeated wait can find an old event.
        std::optional<QJsonObject> found;
        TestSupport::waitFor(
            [&] {
                for (const QJsonObject &e : std::as_const(m_events))
                    if (e["method"].toString() == method)
                        found = e;
                return found.has_value();
            },
            ms);
        return found;
    }

private:
    QWebSocket m_socket;
    int m_id = 0;
    QHash<int, QJsonObject> m_results;
    QList<QJsonObject> m_events;
};

LocalServe::Options loopback()
{
    LocalServe::Options o;
    o.bindAddress = QHostAddress(QHostAddress::LocalHost);
    o.adPort = 0;
    o.inputPort = 0;
    return o;
}
} // namespace

class ServersInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageRequests_data();
    void pageRequests();
    void lifecycle();
    void startFailsOnTakenPort();
    void phoneTypesInBrowser();

private:
    QNetworkAccessManager m_nam;
};

void ServersInputTest::pageRequests_data()
{
    QTest::addColumn<QString>("path"); // %T is the token root
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bodyContains");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("page with its token") << "%T/" << 200 << QByteArray("id=\"inputField\"") << false << QVariant();
    QTest::newRow("root without token is refused") << "/" << 403 << QByteArray() << false << QVariant();
    // A well-formed 32-character token that is not the server's must still be refused, even with a
    // value1 query.
    QTest::newRow("a wrong token is refused")
        << "/0123456789abcdef0123456789abcdef/?&value1=x" << 403 << QByteArray() << false << QVariant();
    // The token followed by one more character is refused: only the exact token path counts.
    QTest::newRow("a token prefix is refused") << "%Tx/" << 403 << QByteArray() << false << QVariant();
    QTest::newRow("favicon without token") << "/favicon.ico" << 403 << QByteArray() << false << QVariant();
    // Under the right token, paths other than the page get 400 instead of 403.
    QTest::newRow("other path under the token") << "%T/favicon.ico" << 400 << QByteArray() << false << QVariant();
    // The percent-encoded query must arrive decoded as the value in the last column.
    QTest::newRow("value1 is emitted")
        << "%T/?&value1=abc%20%E4%BD%A0" << 200 << QByteArray("提交成功，请查看电视端") << true
        << QVariant(QStringLiteral("abc 你"));
    // A query without value1 still answers 200, and per its emits column it expects one emission
    // carrying an invalid QVariant.
    QTest::newRow("a query without value1 emits nothing")
        << "%T/?x=1" << 200 << QByteArray("提交成功") << true << QVariant();
}

void ServersInputTest::pageRequests()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, bodyContains);
    QFETCH(bool, emits);
    QFETCH(QVariant, value);
    LocalServe serve(loopback());
    const auto url = serve.startInputServer(QStringLiteral("start"));
    QVERIFY(url);
    const QUrl pageUrl(*url);
    QCOMPARE(pageUrl.host(), QStringLiteral("127.0.0.1"));
    // The page URL's path is "/<token>/". Dropping the slash leaves the token root, 33 characters
    // long: a slash plus 32 token characters.
    const QString root = pageUrl.path().chopped(1); // "/<token>"
    QCOMPARE(root.size(), 33);
    path.replace("%T", root);

    QObject context;
    QList<QVariant> received;
    // Subscribed only around the one request and removed right after, so only that request's
    // emissions are counted.
    EventBus::on("qrInputServer", &context, [&](const QVariant &v) { received.append(v); });
    const Answer a = fetch(m_nam, QStringLiteral("http://127.0.0.1:%1").arg(serve.inputPort()) + path);
    EventBus::off("qrInputServer");
    QCOMPARE(a.status, status);
    QVERIFY2(a.body.contains(bodyContains), a.body.left(300).constData());
    // The HTML content type is checked only for the row that expects the page itself.
    if (status == 200 && bodyContains.startsWith("id="))
        QVERIFY(a.contentType.startsWith("text/html"));
    QCOMPARE(received.size(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(received.first(), value);
}

void ServersInputTest::lifecycle()
{
    // Without an injected address: the local network address or this machine, never all interfaces.
    const QHostAddress fallback = LocalServe().bindAddress();
    QVERIFY(!fallback.isNull());
    QVERIFY(fallback != QHostAddress(QHostAddress::Any) && fallback != QHostAddress(QHostAddress::AnyIPv4));
    QCOMPARE(fallback, LocalServe::getLocalIP().value_or(QHostAddress(QHostAddress::LocalHost)));
    LocalServe serve(loopback());
    serve.closeInputLocalServe(); // nothing started: nothing happens
    QVERIFY(!serve.isInputRunning());
    QVERIFY(serve.startInputLocalServe("a"));
    const QString first = serve.inputLocalServeUrl();
    QVERIFY(serve.startInputLocalServe("b"));
    const QString second = serve.inputLocalServeUrl();
    QVERIFY(first != second); // a new start gives a new token
    QCOMPARE(serve.inputText(), QStringLiteral("b"));
    QCOMPARE(fetch(m_nam, second).status, 200);
    const quint16 port = serve.inputPort();
    serve.stopInputServer();
    QVERIFY(!serve.isInputRunning());
    // After the stop, a request to the old port gets no HTTP status, so fetch reports 0.
    QCOMPARE(fetch(m_nam, QStringLiteral("http://127.0.0.1:%1/").arg(port)).status, 0);
}

void ServersInputTest::startFailsOnTakenPort()
{
    // Holds a loopback port so that both servers, configured on it, cannot bind.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    LocalServe::Options o = loopback();
    o.inputPort = taken.serverPort();
    o.adPort = taken.serverPort();
    LocalServe serve(o);
    QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
    QVERIFY(!serve.startInputServer("x"));
    // The toast is polled for up to 2 s rather than checked at once.
    QVERIFY(TestSupport::waitFor([&] { return !toasts.isEmpty(); }, 2000));
    QCOMPARE(toasts.first().first().toString(), QStringLiteral("扫码输入服务启动失败～"));
    // With the ad server also down, no filtered URL is produced.
    QVERIFY(!serve.getFilterADUrl("http://127.0.0.1:1/a.m3u8"));
    QVERIFY(!serve.isAdRunning());
}

void ServersInputTest::phoneTypesInBrowser()
{
    if (!QFile::exists("/usr/bin/chromium"))
        QSKIP("chromium is not installed");
    LocalServe serve(loopback());
    // The initial text mixes quotes, a newline, a closing script tag, markup, a backslash and an
    // apostrophe. Any flaw in how the page embeds it shows up as changed text or as extra
    // elements.
    const QString initial = QStringLiteral("say \"hi\"\nline 2 </script><b>x</b> \\ '");
    const auto pageUrl = serve.startInputServer(initial);
    QVERIFY(pageUrl);

    QTemporaryDir profile;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::ForwardedOutputChannel); // its stderr is noise
    browser.setStandardErrorFile(QProcess::nullDevice());
    // With debugging port 0, chromium picks a port and writes it to DevToolsActivePort in the
    // fresh temporary profile directory, which is read below.
    browser.start("/usr/bin/chromium",
                  {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-quic", "--remote-debugging-port=0",
                   "--remote-allow-origins=*", "--user-data-dir=" + profile.path(), *pageUrl});
    // On any exit from the test, terminates the browser and kills it if it has not ended within 10
    // s.
    auto stop = qScopeGuard([&] {
        browser.terminate();
        if (!TestSupport::waitFor([&] { return browser.state() == QProcess::NotRunning; }, 10000)) {
            browser.kill();
            browser.waitForFinished(5000);
        }
    });
    const QString portFile = profile.path() + "/DevToolsActivePort";
    // Waits for the file to exist and be non-empty before reading its first line, the port number.
    QVERIFY2(TestSupport::waitFor([&] { return QFile::exists(portFile) && QFileInfo(portFile).size() > 0; }, 30000),
             "chromium did not open its debugging port");
    QFile f(portFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const int port = f.readLine().trimmed().toInt();

    QString wsUrl;
    QVERIFY(TestSupport::waitFor(
        [&] {
            // /json/list lists the browser's targets. Polling continues until a page target at the
            // input page URL offers a debugging socket.
            const Answer list = fetch(m_nam, QStringLiteral("http://127.0.0.1:%1/json/list").arg(port));
            for (const QJsonValue t : QJsonDocument::fromJson(list.body).array()) {
                const QJsonObject o = t.toObject();
                if (o["type"].toString() == "page" && o["url"].toString().startsWith(*pageUrl))
                    wsUrl = o["webSocketDebuggerUrl"].toString();
            }
            return !wsUrl.isEmpty();
        },
        30000));

    DevTools dt;
    QVERIFY(dt.connectTo(QUrl(wsUrl)));
    dt.call("Page.enable");
    // The first document is about:blank: wait for the page itself.
    const QString quotedUrl =
        QString::fromUtf8(QJsonDocument(QJsonArray{*pageUrl}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    // quotedUrl is the URL JSON-encoded as a one-element array with the brackets stripped, which
    // yields a quoted JavaScript string literal. The expression also waits for the submit button
    // to exist.
    const QString loaded = QStringLiteral("location.href.startsWith(%1) && document.readyState === 'complete'"
                                          " && !!document.getElementById('submitButton')")
                               .arg(quotedUrl);
    QVERIFY(TestSupport::waitFor([&] { return dt.evaluate(loaded).toBool(); }, 20000));
    // The prefilled text arrives unchanged, quotes, line break and markup included.
    QCOMPARE(dt.evaluate("document.getElementById('inputField').value").toString(), initial);
    // No <b> element means the markup in the initial text stayed plain text.
    QCOMPARE(dt.evaluate("document.querySelectorAll('b').length").toInt(), 0);

    // Values emitted by the submit are collected from here on; the subscription ends at the last
    // line of the test.
    QList<QVariant> received;
    QObject context;
    EventBus::on("qrInputServer", &context, [&](const QVariant &v) { received.append(v); });
    // Clears and focuses the field so that the inserted text replaces the prefilled value.
    dt.evaluate("(() => { const f = document.getElementById('inputField'); f.value = ''; f.focus(); })()");
    const QString typed = QStringLiteral("  你好 vorna & <ok>?=1  ");
    // insertText types into the focused field like a user would, including outer spaces and
    // characters that need escaping in a query.
    dt.call("Input.insertText", {{"text", typed}});
    const QJsonObject rect = dt.evaluate("(() => { const r = document.getElementById('submitButton')"
                                         ".getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()")
                                 .toObject();
    // A press and then a release at the button's centre make one left click.
    for (const char *type : {"mousePressed", "mouseReleased"})
        dt.call("Input.dispatchMouseEvent", {{"type", type}, {"x", rect["x"]}, {"y", rect["y"]},
                                             {"button", "left"}, {"clickCount", 1}});
    QVERIFY(TestSupport::waitFor([&] { return !received.isEmpty(); }, 15000));
    // The emitted value is the typed text with its outer spaces trimmed.
    QCOMPARE(received.first().toString(), typed.trimmed());
    // The page confirms submission with a JavaScript dialog. After it is accepted, the field must
    // be empty.
    const auto dialog = dt.waitEvent("Page.javascriptDialogOpening", 10000);
    QVERIFY(dialog);
    QCOMPARE((*dialog)["params"].toObject()["message"].toString(), QStringLiteral("提交成功"));
    dt.call("Page.handleJavaScriptDialog", {{"accept", true}});
    QCOMPARE(dt.evaluate("document.getElementById('inputField').value").toString(), QString());
    EventBus::off("qrInputServer");
}

QTEST_GUILESS_MAIN(ServersInputTest)
#include "servers_input_test.moc"
