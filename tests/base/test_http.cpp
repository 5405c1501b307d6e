/*
 * Exercises the Http client against a local FakeHttpServer. initTestCase registers routes that
 * give fixed replies, delay, hang or form redirect chains. Each slot then sends a request, mostly
 * through the run helper, which spins the event loop until the callback fills an optional
 * HttpResult. The slots check that each result holds a response or an error, and they also check
 * JSON decoding, error kinds, toast signals, the redirect limit, the request's headers, query and
 * body, cancellation, per-thread instances and timeouts. One test installs a message handler just
 * for its own request, and that handler chains to the previous one.
 */
#include "base/http.h"
#include "base/toast.h"
#include "fake_http_server.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Message texts seen while captureHandler is installed; the test that installs it clears this
// first.
QStringList g_logLines;
// The handler that was active before capture, so captured messages still reach it and it can be
// put back afterwards.
QtMessageHandler g_previous = nullptr;
// Records the text, then forwards the message so normal logging continues during the capture.
void captureHandler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    g_logLines << msg;
    if (g_previous)
        g_previous(type, ctx, msg);
}

// Runs one request and waits for its answer.
HttpResult run(const QString &url, const HttpRequestArgs &args = {}, bool viaGet = false)
{
    // Stays empty until the callback runs; if 20 s pass with no answer, value_or returns a default
    // HttpResult and the caller's assertions fail instead of the helper throwing.
    std::optional<HttpResult> result;
    // The callback is tied to this stack object, which lives for the whole wait;
    // answerDroppedWithItsContext shows that an answer is dropped once its context is deleted.
    QObject context;
    auto done = [&](const HttpResult &r) { result = r; };
    // viaGet picks Http::get, which methodsAndBodies shows sends GET even when the options name
    // POST.
    if (viaGet)
        Http::get(url, args, &context, done);
    else
        Http::share()->request(url, args, &context, done);
    TestSupport::waitFor([&] { return result.has_value(); }, 20000);
    return result.value_or(HttpResult{});
}

// Fills only method and headers; every other HttpOptions field keeps its default.
HttpOptions withHeaders(Json headers, const QString &method = QStringLiteral("GET"))
{
    HttpOptions o;
    o.method = method;
    o.headers = std::move(headers);
    return o;
}
} // namespace

// Each slot shares one FakeHttpServer started in initTestCase, and slots clear its request log
// before asserting on what was sent.
class TestHttp : public QObject
{
    Q_OBJECT
    FakeHttpServer server;
    // A port that listened briefly and was then closed, so requests to it fail to connect.
    QString refusedUrl;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(server.listen());
        server.route(QStringLiteral("/ok"), FakeHttpServer::text("hello"));
        server.route(QStringLiteral("/missing"), FakeHttpServer::text("gone", 404));
        server.route(QStringLiteral("/broken"), FakeHttpServer::text("oops", 500));
        server.route(QStringLiteral("/json"), FakeHttpServer::json("{\"a\":1,\"b\":[true,\"x\"]}"));
        // A +json subtype with a charset parameter must still count as JSON.
        server.route(QStringLiteral("/vndjson"), FakeHttpServer::json("[1,2]", 200, "application/vnd.api+json; charset=utf-8"));
        // The body parses as JSON, but the declared type is text, so it must stay undecoded.
        server.route(QStringLiteral("/jsontext"), FakeHttpServer::text("{\"a\":1}"));
        // Declared JSON that cannot parse, which gives a Decode error.
        server.route(QStringLiteral("/badjson"), FakeHttpServer::json("<html>nope</html>"));
        // A 403 whose body fails to decode; failures expects a fixed toast text here rather than
        // the error's own message.
        server.route(QStringLiteral("/region"), FakeHttpServer::json("<html>forbidden</html>", 403));
        server.route(QStringLiteral("/forbidden"), FakeHttpServer::text("forbidden", 403));
        server.route(QStringLiteral("/echo"), [](const FakeHttpServer::Request &) { return FakeHttpServer::text("echo"); });
        // A 3 s delay: cancelTokenAborts cancels at 50 ms and waits only 2500 ms, so only a
        // cancellation can finish in time.
        server.route(QStringLiteral("/slow"), [] {
            FakeHttpServer::Reply r = FakeHttpServer::text("late");
            r.delayMs = 3000;
            return r;
        }());
        server.route(QStringLiteral("/hang"), [] {
            FakeHttpServer::Reply r;
            r.hang = true;
            return r;
        }());
        // /hop?n=K redirects K more times, then /ok
        server.route(QStringLiteral("/hop"), [this](const FakeHttpServer::Request &req) {
            // A missing n reads as 0. Example: n=2 goes to /hop?n=1, then to /hop?n=0, then to
            // /ok, which is three redirects.
            const int n = req.query.queryItemValue(QStringLiteral("n")).toInt();
            if (n <= 0)
                return FakeHttpServer::redirect(server.url(QStringLiteral("/ok")));
            return FakeHttpServer::redirect(server.url(QStringLiteral("/hop?n=%1").arg(n - 1)));
        });
        // a port nobody listens on
        QTcpServer probe;
        // Port 0 lets the OS choose a free port; closing the probe leaves that port with no
        // listener.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        refusedUrl = QStringLiteral("http://127.0.0.1:%1/x").arg(probe.serverPort());
        probe.close();
    }

    void everyStatusIsAnAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("200") << "/ok" << 200 << "hello";
        QTest::newRow("403 text") << "/forbidden" << 403 << "forbidden";
        QTest::newRow("404") << "/missing" << 404 << "gone";
        QTest::newRow("500") << "/broken" << 500 << "oops";
    }
    // Any status the server sends is a response, not an error. isSuccess is true only for 200
    // among these rows, and no row raises a toast.
    void everyStatusIsAnAnswer()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, text);
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        const HttpResult r = run(server.url(path));
        QVERIFY(r.response && !r.error);
        QCOMPARE(r.response->statusCode, status);
        QVERIFY(!r.response->isJson);
        QCOMPARE(QString::fromStdString(r.response->data.get<std::string>()), text);
        QCOMPARE(r.response->isSuccess(), status == 200);
        // Lets any queued toast signal arrive before the spy is counted.
        QCoreApplication::processEvents();
        QCOMPARE(toasts.count(), 0);
    }

    void decodesDeclaredJsonOnly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isJson");
        QTest::addColumn<QString>("dumped");
        QTest::newRow("application/json") << "/json" << true << "{\"a\":1,\"b\":[true,\"x\"]}";
        QTest::newRow("+json with charset") << "/vndjson" << true << "[1,2]";
        QTest::newRow("text that looks like json") << "/jsontext" << false << "\"{\\\"a\\\":1}\"";
    }
    // isJson depends only on the declared content type. For /jsontext the data is the body held as
    // a JSON string, so dump gives the quoted, escaped text.
    void decodesDeclaredJsonOnly()
    {
        QFETCH(QString, path);
        QFETCH(bool, isJson);
        QFETCH(QString, dumped);
        const HttpResult r = run(server.url(path));
        QVERIFY(r.response);
        QCOMPARE(r.response->isJson, isJson);
        QCOMPARE(QString::fromStdString(r.response->data.dump()), dumped);
    }

    // which failures toast, and with what
    void failures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("showToast");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("toastText"); // empty: the failure's own message
        QTest::newRow("refused") << refusedUrl << true << int(HttpError::Network) << QString();
        QTest::newRow("refused, toast off") << refusedUrl << false << int(HttpError::Network) << QString();
        // Declared JSON that fails to parse.
        QTest::newRow("bad json") << server.url("/badjson") << true << int(HttpError::Decode) << QString();
        // For this 403 the toast shows the fixed text in this row, not r.error->message.
        QTest::newRow("403 in the message") << server.url("/region") << true << int(HttpError::Decode)
                                            << QStringLiteral("当前源禁止您网络所在的地区访问，请换源～");
        // A non-HTTP scheme fails as BadOptions.
        QTest::newRow("not the web") << QStringLiteral("file:///etc/hostname") << true << int(HttpError::BadOptions)
                                     << QString();
    }
    void failures()
    {
        QFETCH(QString, url);
        QFETCH(bool, showToast);
        QFETCH(int, kind);
        QFETCH(QString, toastText);
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        HttpRequestArgs args;
        args.isShowErrorToast = showToast;
        // A failure never carries a response as well, and every failure has a non-empty message.
        const HttpResult r = run(url, args);
        QVERIFY(!r.response);
        QVERIFY(r.error);
        QCOMPARE(int(r.error->kind), kind);
        QVERIFY(!r.error->message.isEmpty());
        QCoreApplication::processEvents();
        if (!showToast) {
            QCOMPARE(toasts.count(), 0);
            return;
        }
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), toastText.isEmpty() ? r.error->message : toastText);
        // The second signal argument is the duration in ms; 2000 matches the default of
        // Toast::durationMs.
        QCOMPARE(toasts.at(0).at(1).toInt(), 2000);
    }

    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("followed");
        QTest::newRow("10 followed") << 10 << true;
        // Ten redirects are followed; an eleventh gives TooManyRedirects.
        QTest::newRow("11th refused") << 11 << false;
    }
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(bool, followed);
        // /hop?n=K answers K+1 redirects in all
        const HttpResult r = run(server.url(QStringLiteral("/hop?n=%1").arg(hops - 1)), {}, true);
        if (followed) {
            QVERIFY(r.response);
            QCOMPARE(r.response->statusCode, 200);
            // The response URL is the final one reached after the redirects.
            QCOMPARE(r.response->url.path(), QStringLiteral("/ok"));
        } else {
            QVERIFY(r.error);
            QCOMPARE(r.error->kind, HttpError::TooManyRedirects);
        }
    }

    void redirectsNotFollowedForPost()
    {
        HttpRequestArgs args;
        args.options = withHeaders(Json::object(), QStringLiteral("POST"));
        // For POST the 302 is not followed and comes back as the response itself.
        const HttpResult r = run(server.url("/hop?n=0"), args);
        QVERIFY(r.response);
        QCOMPARE(r.response->statusCode, 302);
    }

    void userAgent_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("sent");
        // Qt replaces an empty user agent with its own; that is the accepted difference
        QTest::newRow("base header") << QString() << QStringLiteral("Mozilla/5.0");
        QTest::newRow("request's own") << QStringLiteral("VornaTest/1") << QStringLiteral("VornaTest/1");
    }
    void userAgent()
    {
        QFETCH(QString, set);
        QFETCH(QString, sent);
        // Clearing the log means requestsTo sees only this test's request.
        server.clearRequests();
        HttpRequestArgs args;
        // With no set value the options stay unset, so the client's default User-Agent applies.
        if (!set.isEmpty())
            args.options = withHeaders({{"User-Agent", set.toStdString()}});
        QVERIFY(run(server.url("/echo"), args).response);
        const auto reqs = server.requestsTo(QStringLiteral("/echo"));
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(QString::fromUtf8(reqs[0].header("User-Agent")), sent);
    }

    void methodsAndBodies_data()
    {
        QTest::addColumn<bool>("viaGet");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("sentMethod");
        QTest::addColumn<QByteArray>("sentBody");
        // The "get" row goes through Http::get, so neither the POST method nor the data is sent.
        QTest::newRow("get ignores POST options") << true << "POST" << QByteArray("GET") << QByteArray();
        // A lowercase method is sent in upper case, and the data goes as the body.
        QTest::newRow("request posts its data") << false << "post" << QByteArray("POST") << QByteArray("{\"k\":\"v\"}");
        // An empty method falls back to GET, but the data is still sent as a body.
        QTest::newRow("request defaults to GET") << false << "" << QByteArray("GET") << QByteArray("{\"k\":\"v\"}");
    }
    void methodsAndBodies()
    {
        QFETCH(bool, viaGet);
        QFETCH(QString, method);
        QFETCH(QByteArray, sentMethod);
        QFETCH(QByteArray, sentBody);
        server.clearRequests();
        HttpRequestArgs args;
        args.data = Json{{"k", "v"}};
        // These are merged with the ac=list already in the URL; pg is sent as "2" and wd is
        // compared fully decoded.
        args.queryParameters = Json{{"wd", "猫"}, {"pg", 2}};
        args.options = withHeaders({{"X-Test", 7}}, method);
        QVERIFY(run(server.url("/echo?ac=list"), args, viaGet).response);
        const auto reqs = server.requestsTo(QStringLiteral("/echo"));
        QCOMPARE(reqs.size(), 1);
        QCOMPARE(reqs[0].method, sentMethod);
        QCOMPARE(reqs[0].body, sentBody);
        QCOMPARE(reqs[0].header("X-Test"), QByteArray("7"));
        QCOMPARE(reqs[0].query.queryItemValue("ac"), QStringLiteral("list"));
        QCOMPARE(reqs[0].query.queryItemValue("wd", QUrl::FullyDecoded), QStringLiteral("猫"));
        QCOMPARE(reqs[0].query.queryItemValue("pg"), QStringLiteral("2"));
        // Content-Type is checked only when a body was sent.
        if (!sentBody.isEmpty())
            QVERIFY(reqs[0].header("Content-Type").startsWith("application/json"));
    }

    void failureLogCarriesNoCredentials()
    {
        g_logLines.clear();
        // The handler is installed only around the request and restored before any QVERIFY, so an
        // early return from a failing check cannot leave capture in place.
        g_previous = qInstallMessageHandler(captureHandler);
        HttpRequestArgs args;
        args.isShowErrorToast = false;
        args.queryParameters = Json{{"token", "s3cr3tTok"}};
        args.options = withHeaders({{"Cookie", "sid=c00kieVal"}, {"Authorization", "Bearer b3arer"}});
        // The refused URL makes the request fail and log. The log must name the host but none of
        // the query token, cookie or bearer values.
        const HttpResult r = run(refusedUrl, args);
        qInstallMessageHandler(g_previous);
        QVERIFY(r.error);
        const QString all = g_logLines.join('\n');
        QVERIFY2(all.contains(QLatin1String("127.0.0.1")), qPrintable(all));
        for (const char *secret : {"s3cr3tTok", "c00kieVal", "b3arer"})
            QVERIFY2(!all.contains(QLatin1String(secret)), qPrintable(all));
        QVERIFY(!r.error->message.contains(QLatin1String("s3cr3tTok")));
    }

    void cancelTokenAborts()
    {
        CancelToken token;
        HttpRequestArgs args;
        // The test relies on cancel() on the local token reaching the copy held in args.
        args.cancelToken = token;
        args.isShowErrorToast = false;
        std::optional<HttpResult> result;
        QObject context;
        Http::share()->request(server.url("/slow"), args, &context, [&](const HttpResult &r) { result = r; });
        // Fires well before /slow's 3 s delay ends.
        QTimer::singleShot(50, [&] { token.cancel(); });
        QVERIFY(TestSupport::waitFor([&] { return result.has_value(); }, 2500));
        QVERIFY(result->error);
        QCOMPARE(result->error->kind, HttpError::Cancelled);
        // a cancelled token refuses later requests at once
        const HttpResult again = run(server.url("/ok"), args);
        QVERIFY(again.error && again.error->kind == HttpError::Cancelled);
    }

    // The context is deleted right after the request. The server still receives the request, and
    // after a further 100 ms the callback must not have run.
    void answerDroppedWithItsContext()
    {
        bool called = false;
        auto *context = new QObject;
        Http::share()->request(server.url("/ok"), {}, context, [&](const HttpResult &) { called = true; });
        delete context;
        server.clearRequests();
        QVERIFY(TestSupport::waitFor([&] { return !server.requestsTo("/ok").isEmpty(); }));
        QTest::qWait(100);
        QVERIFY(!called);
    }

    // Http::share gives each thread its own instance. The test makes a failing request from a
    // worker thread and checks where its toast is emitted.
    void onePerThreadAndToastsQueued()
    {
        QThread worker;
        worker.start();
        Http *mine = Http::share();
        Http *theirs = nullptr;
        std::optional<HttpResult> result;
        QThread *toastThread = nullptr;
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        // DirectConnection runs the lambda in the emitting thread, so toastThread records where
        // the signal was emitted.
        auto conn = connect(Toast::instance(), &Toast::toastRequested, this,
                            [&] { toastThread = QThread::currentThread(); }, Qt::DirectConnection);
        QObject *ctx = new QObject;
        // ctx lives in the worker, so the invoked lambda and the request's callback run there.
        ctx->moveToThread(&worker);
        const QString url = refusedUrl;
        QMetaObject::invokeMethod(ctx, [&, ctx, url] {
            theirs = Http::share();
            Http::share()->request(url, {}, ctx, [&](const HttpResult &r) { result = r; });
        });
        // The refused request fails with the default toast on, so exactly one toast is expected.
        QVERIFY(TestSupport::waitFor([&] { return result.has_value() && toasts.count() == 1; }));
        disconnect(conn);
        QVERIFY(theirs && theirs != mine);
        QVERIFY(result->error);
        QCOMPARE(toastThread, QThread::currentThread());
        // Deletes ctx in its own thread and blocks until that is done, before the worker stops.
        QMetaObject::invokeMethod(ctx, [ctx] { delete ctx; }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
    }

    void optFromMap_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("hasOptions");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("method");
        QTest::newRow("null") << "null" << false << false << "";
        QTest::newRow("empty") << "{}" << true << false << "GET";
        QTest::newRow("method and headers") << "{\"method\":\"post\",\"headers\":{\"a\":1},\"data\":\"x\"}" << true << false << "POST";
        QTest::newRow("responseType null") << "{\"responseType\":null}" << true << false << "GET";
        QTest::newRow("responseType set") << "{\"responseType\":\"json\"}" << false << true << "";
        QTest::newRow("headers not a map") << "{\"headers\":5}" << false << true << "";
        QTest::newRow("not a map") << "[1]" << false << true << "";
    }
    // optFromMap returns no options and no error for null. An object gives options with method GET
    // (or the given method in upper case), redirects followed and a maximum of 10. A non-null
    // responseType, headers that are not a map, or input that is not an object return nothing and
    // set an error.
    void optFromMap()
    {
        QFETCH(QString, map);
        QFETCH(bool, hasOptions);
        QFETCH(bool, failed);
        QFETCH(QString, method);
        QString error;
        const auto o = Http::optFromMap(Json::parse(map.toStdString()), &error);
        QCOMPARE(o.has_value(), hasOptions);
        QCOMPARE(!error.isEmpty(), failed);
        if (o) {
            QCOMPARE(o->method, method);
            QVERIFY(o->followRedirects);
            QCOMPARE(o->maxRedirects, 10);
        }
    }

    // the slow ones last, run side by side: a listener whose backlog is full (the
    // connection is never made) and a server that accepts but never answers
    void timeouts()
    {
        // The socket is raw so that the test controls the backlog and never accepts.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0);
        // Backlog 0 keeps the accept queue as short as the kernel allows, and nothing ever calls
        // accept.
        QVERIFY(::listen(listener, 0) == 0);
        socklen_t len = sizeof addr;
        // bind used port 0 from the zeroed addr, so this reads back the port the kernel assigned.
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) == 0);
        // fill the accept queue; later handshakes are dropped
        QList<int> fillers;
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
            fillers << fd;
        }
        // Gives the filler handshakes time to complete before the real request.
        QTest::qWait(100);
        const QString stuck = QStringLiteral("http://127.0.0.1:%1/never").arg(ntohs(addr.sin_port));

        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        std::optional<HttpResult> connectResult, receiveResult, postResult;
        QObject context;
        // All three requests run at once, so their timeouts overlap rather than add up, within the
        // 20 s wait.
        Http::share()->request(stuck, {}, &context, [&](const HttpResult &r) { connectResult = r; });
        Http::share()->request(server.url("/hang"), {}, &context, [&](const HttpResult &r) { receiveResult = r; });
        HttpRequestArgs post;
        post.options = withHeaders(Json::object(), QStringLiteral("POST"));
        // A 64 KiB body with its toast off, so only the other two requests should toast.
        post.data = std::string(64 * 1024, 'x');
        post.isShowErrorToast = false;
        Http::share()->request(server.url("/hang"), post, &context, [&](const HttpResult &r) { postResult = r; });
        QVERIFY(TestSupport::waitFor([&] { return connectResult && receiveResult && postResult; }, 20000));
        // a request with a body waits for its answer as long as any other
        QVERIFY(postResult->error);
        QCOMPARE(postResult->error->kind, HttpError::Timeout);
        // The POST ends with the same timeout message as the GET to /hang, so its body does not
        // change which timeout applies.
        QCOMPARE(postResult->error->message, receiveResult->error->message);
        for (int fd : fillers)
            ::close(fd);
        ::close(listener);

        QVERIFY(connectResult->error && receiveResult->error);
        QCOMPARE(connectResult->error->kind, HttpError::Timeout);
        QCOMPARE(receiveResult->error->kind, HttpError::Timeout);
        // A connect timeout and a receive timeout give different messages.
        QVERIFY(connectResult->error->message != receiveResult->error->message);
        QCoreApplication::processEvents();
        QStringList shown;
        for (const auto &t : toasts)
            shown << t.at(0).toString();
        shown.sort();
        QStringList expected{connectResult->error->message, receiveResult->error->message};
        expected.sort();
        // Both lists are sorted because the order in which the two toasts arrive is not fixed.
        QCOMPARE(shown, expected);
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "test_http.moc"
