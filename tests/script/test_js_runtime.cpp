/*
 * Tests the JS runtime controller, which loads source scripts into a worker isolate and answers
 * each evalWebApiJSCode call with one JSON message through a callback. initTestCase takes the
 * shared non-debug controller from the controller registry and sets global time limits. It also
 * starts a fake HTTP server whose /get, /post and /slow routes serve the script request helper.
 * Each test builds a source from fixtureCode with scriptSource and waits for the answer through
 * call(), then reads it with errorOf. Extra controllers are registered under their own names and
 * removed in the same test. cleanupTestCase clears the registry.
 */
#include "base/controller_registry.h"
#include "base/toast.h"
#include "fake_http_server.h"
#include "script/js_debug_log.h"
#include "script/js_runtime_controller.h"
#include "script/js_runtime_isolate.h"
#include "json_compare.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {
VideoHostSourceRealm scriptSource(const QString &instance, const QString &code, const QString &webSite = "https://a.test")
{
    VideoHostSourceRealm s(QStringLiteral("js://") + instance, instance + QStringLiteral("源"));
    s.instance = instance;
    s.code = code;
    s.webSite = webSite;
    return s;
}

// Runs one call and waits for its answer.
Json call(JSRuntimeController *rt, const QString &code, const VideoHostSourceRealm &source, QObject *ctx,
          int timeoutMs = 40000)
{
    // The callback writes into this stack optional. On time-out the JSON string "no answer" is
    // returned, and errorOf reads it as empty.
    std::optional<Json> answer;
    rt->evalWebApiJSCode(code, source, ctx, [&](const Json &m) { answer = m; });
    if (!waitFor([&] { return answer.has_value(); }, timeoutMs))
        return Json("no answer");
    return *answer;
}

// The wall-clock reply time-out used in every test. callNever lowers it only briefly.
constexpr int kReplyTimeoutMs = 20000;

// A promise that never settles is answered by the reply time-out: a short one here.
Json callNever(JSRuntimeController *rt, const VideoHostSourceRealm &source, QObject *ctx)
{
    // Keeps the same time limit but cuts the reply time-out to 3000 ms for this one call, then
    // restores kReplyTimeoutMs so later calls are not cut short.
    JSRuntimeIsolate::setLimits(1.0, 3000);
    const Json m = call(rt, QStringLiteral("fx.never()"), source, ctx);
    JSRuntimeIsolate::setLimits(1.0, kReplyTimeoutMs);
    return m;
}

// Returns the "error" string. A non-object, a missing key or a non-string value all give an empty
// QString.
QString errorOf(const Json &m)
{
    return m.is_object() && m.contains("error") && m["error"].is_string() ? fromStd(m["error"].get<std::string>())
                                                                           : QString();
}

// Defines a global fx whose methods each produce one answer shape: JSON text, promises that
// resolve to objects or text, rejections, throws, an endless loop, a promise that never settles, a
// non-map, undefined, HTTP calls, debug logging and use of the bundled libraries. site reads
// this.webSite, so the runtime must expose the source's webSite on the object.
const char *fixtureCode = R"JS(
var fx = {
  json: function () { return JSON.stringify({ data: [1, 2], error: "null" }); },
  promiseObject: function () { return Promise.resolve({ data: { a: 1 }, error: "null", total: 3 }); },
  promiseText: function () {
    return new Promise(function (r) { r(JSON.stringify({ data: "t", error: "null" })); });
  },
  reject: function () { return Promise.reject({ reason: "bad" }); },
  rejectError: function () { return Promise.reject(new Error("kaput")); },
  boom: function () { throw new Error("boom"); },
  loop: function () { while (true) {} },
  never: function () { return new Promise(function () {}); },
  site: function () { return JSON.stringify({ data: this.webSite, error: "null" }); },
  notMap: function () { return "[1,2]"; },
  nothing: function () { return undefined; },
  get: function (url) {
    return VORNAUtils.req(url, { method: "GET", headers: { "X-Probe": "g1" } }).then(function (r) {
      return { data: r, error: "null" };
    });
  },
  post: function (url) {
    return VORNAUtils.req(url, { method: "POST", headers: { "Content-Type": "application/json" },
                                 data: { q: "电影", n: 2 } })
      .then(function (r) { return { data: r, error: "null" }; });
  },
  badOptions: function (url) {
    return VORNAUtils.req(url, { responseType: "bytes" }).then(function () { return { error: "null" }; });
  },
  log: function () { VORNAUtils.debugLog("hello", 3, { k: 1 }); return JSON.stringify({ error: "null" }); },
  libs: function () {
    var $ = cheerio.load('<ul><li class="x">A</li><li class="x">B</li></ul>');
    var root = HTMLParser.parse('<div id="d"><b>t</b></div>');
    var md5 = CryptoJS.MD5("abc").toString();
    var enc = typeof new JSEncrypt().encrypt;
    return JSON.stringify({ error: "null", data: [$('li.x').length, root.querySelector('#d b').text, md5, enc,
                                                  btoa("hi"), atob("aGk=")] });
  }
};
)JS";
} // namespace

class TestJsRuntime : public QObject
{
    Q_OBJECT
    QObject m_ctx;
    FakeHttpServer m_server;
    // Owned by the controller registry, not by the test. cleanupTestCase clears the registry.
    JSRuntimeController *m_rt = nullptr;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void coreFilesLoad();
    void adapterAnswers_data();
    void adapterAnswers();
    void runtimeStaysUsableAfterStops();
    void webSiteIsALiteral();
    void instanceMustBeIdentifier_data();
    void instanceMustBeIdentifier();
    void ignoredStretchesAreDropped();
    void changedCodeRunsNextCall();
    void missingObjectIsCodeFailure();
    void reqGetAndPost();
    void reqFailures();
    void slowReqDoesNotBlock();
    void debugLinesOnlyInDebugRuntime();
    void failedStartAnswersAtOnce();
    void disposeAnswersPending();
};

void TestJsRuntime::initTestCase()
{
    // The time limit counts the worker's CPU time, the reply time-out wall time:
    // on a loaded machine a stopped loop can take many seconds to answer.
    JSRuntimeIsolate::setLimits(1.0, kReplyTimeoutMs);
    QVERIFY(m_server.listen());
    m_server.route(QStringLiteral("/get"), [](const FakeHttpServer::Request &r) {
        // Echoes the X-Probe header into a JSON body and adds "X-Answer: one". reqGetAndPost
        // expects that header under the lowercase name, as a list.
        auto reply = FakeHttpServer::json(QByteArray("{\"probe\":\"") + r.header("X-Probe") + "\"}");
        reply.headers.append(qMakePair(QByteArray("X-Answer"), QByteArray("one")));
        return reply;
    });
    m_server.route(QStringLiteral("/post"), [](const FakeHttpServer::Request &r) {
        return FakeHttpServer::text(r.method + " " + r.header("Content-Type") + " " + r.body);
    });
    FakeHttpServer::Reply slow = FakeHttpServer::text("slow");
    slow.delayMs = 1500;
    m_server.route(QStringLiteral("/slow"), slow);
    // The factory runs only when no controller of this type is registered yet. false selects the
    // non-debug runtime.
    m_rt = getOrPutController<JSRuntimeController>([] { return new JSRuntimeController(false); });
}

void TestJsRuntime::cleanupTestCase()
{
    ControllerRegistry::instance()->clear();
}

void TestJsRuntime::coreFilesLoad()
{
    // Waits for startup to leave launching, then requires success before any library call.
    QVERIFY(waitFor([&] { return m_rt->state() != JSRuntimeState::launching; }, 30000));
    QCOMPARE(m_rt->state(), int(JSRuntimeState::success));
    // fx.libs exercises each bundled library: two matching li elements, the bold text, the MD5 of
    // "abc" as hex, encrypt being a function, and a btoa/atob round trip.
    const Json m = call(m_rt, "fx.libs()", scriptSource("fx", fixtureCode), &m_ctx);
    QCOMPARE(errorOf(m), QStringLiteral("null"));
    JCOMPARE(m["data"], Json::parse(R"([2, "t", "900150983cd24fb0d6963f7d28e17f72", "function", "aGk=", "hi"])"));
}

void TestJsRuntime::adapterAnswers_data()
{
    QTest::addColumn<QString>("code");
    // When isErrorPrefix is false, the whole answer is compared. Otherwise the answer must be an
    // error whose text starts with expected; the empty prefix in "not a map" accepts any error
    // other than "null".
    QTest::addColumn<QString>("expected"); // JSON of the whole answer, or a prefix of its error
    QTest::addColumn<bool>("isErrorPrefix");
    QTest::newRow("json text") << "fx.json()" << R"({"data":[1,2],"error":"null"})" << false;
    QTest::newRow("promise to object") << "fx.promiseObject()" << R"({"data":{"a":1},"error":"null","total":3})"
                                       << false;
    QTest::newRow("promise to json text") << "fx.promiseText()" << R"({"data":"t","error":"null"})" << false;
    QTest::newRow("reject") << "fx.reject()" << QString("执行脚本错误 {\"reason\":\"bad\"}") << true;
    QTest::newRow("reject error") << "fx.rejectError()" << QString("执行脚本错误 Error: kaput") << true;
    QTest::newRow("throw") << "fx.boom()" << QString("执行脚本错误 ERROR: boom \n  at ") << true;
    QTest::newRow("loop") << "fx.loop()" << QString("执行脚本错误 ERROR: ") << true;
    QTest::newRow("never settles") << "fx.never()" << QString("执行脚本错误 ") << true;
    QTest::newRow("not a map") << "fx.notMap()" << QString("") << true;
    QTest::newRow("undefined") << "fx.nothing()" << R"({})" << false;
}

void TestJsRuntime::adapterAnswers()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QFETCH(bool, isErrorPrefix);
    // fx.never() goes through callNever so that the short reply time-out answers it.
    const Json m = code == QLatin1String("fx.never()") ? callNever(m_rt, scriptSource("fx", fixtureCode), &m_ctx)
                                                       : call(m_rt, code, scriptSource("fx", fixtureCode), &m_ctx);
    if (!isErrorPrefix) {
        // The expected text is parsed and dumped too, so spacing in the row text does not matter.
        QCOMPARE(fromStd(m.dump()), fromStd(Json::parse(toStd(expected)).dump()));
        return;
    }
    // An error answer has exactly two keys, data is an empty string, and the error may never be
    // "null".
    QVERIFY2(m.is_object() && m.size() == 2 && m["data"] == "", m.dump().c_str());
    QVERIFY2(errorOf(m).startsWith(expected) && errorOf(m) != QLatin1String("null"), m.dump().c_str());
}

void TestJsRuntime::runtimeStaysUsableAfterStops()
{
    const auto src = scriptSource("fx", fixtureCode);
    // the same loop again and again: once it runs hot in the compiled tiers
    // it must still be stopped
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(errorOf(call(m_rt, "fx.loop()", src, &m_ctx)).contains("terminated"), qPrintable(QString::number(i)));
        QCOMPARE(errorOf(call(m_rt, "fx.json()", src, &m_ctx)), QStringLiteral("null"));
    }
    QVERIFY(errorOf(callNever(m_rt, src, &m_ctx)).startsWith("执行脚本错误"));
    QCOMPARE(errorOf(call(m_rt, "fx.promiseObject()", src, &m_ctx)), QStringLiteral("null"));
}

void TestJsRuntime::webSiteIsALiteral()
{
    // The site value holds quotes, a statement, a backslash, a newline and an apostrophe. fx.site
    // must return it unchanged, and a later call must not see a global pwned, so the value reached
    // the script as data and was never run.
    const QString site = QStringLiteral("https://x.test/\"; globalThis.pwned = 1; \"\\\n'");
    const auto src = scriptSource("fx", fixtureCode, site);
    const Json m = call(m_rt, "fx.site()", src, &m_ctx);
    QCOMPARE(fromStd(m["data"].get<std::string>()), site);
    const Json probe = call(m_rt, "JSON.stringify({error: 'null', data: typeof pwned})", src, &m_ctx);
    JCOMPARE(probe["data"], Json("undefined"));
}

void TestJsRuntime::instanceMustBeIdentifier_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "abc_1" << true;
    QTest::newRow("dollar") << "$a" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1abc" << false;
    QTest::newRow("injection") << "x=1;globalThis.y" << false;
    QTest::newRow("dotted") << "a.b" << false;
    QTest::newRow("reserved") << "class" << false;
}

void TestJsRuntime::instanceMustBeIdentifier()
{
    QFETCH(QString, instance);
    QFETCH(bool, valid);
    // isIdentifier is checked directly. Each invalid name must also make a call fail with an error
    // that mentions "instance".
    QCOMPARE(JSRuntimeController::isIdentifier(instance), valid);
    if (valid)
        return;
    const Json m = call(m_rt, "1", scriptSource(instance, "var q = 1;"), &m_ctx);
    QVERIFY2(errorOf(m).contains("instance"), m.dump().c_str());
}

void TestJsRuntime::ignoredStretchesAreDropped()
{
    // Drops everything from one "// ignore" through the next one. "a// ignore\nb\n// ignore c//
    // ignore d" keeps "a" and " c// ignore d", because the third marker has no partner. The throw
    // placed between markers below is removed, so ig.v() returns 1.
    QCOMPARE(JSRuntimeController::stripIgnored("a// ignore\nb\n// ignore c// ignore d"), QStringLiteral("a c// ignore d"));
    const QString code = "var ig = { v: function () { return JSON.stringify({error: 'null', data: 1}); } };\n"
                         "// ignore\nthrow new Error('should be dropped');\n// ignore\n";
    JCOMPARE(call(m_rt, "ig.v()", scriptSource("ig", code), &m_ctx)["data"], Json(1));
}

void TestJsRuntime::changedCodeRunsNextCall()
{
    auto src = scriptSource("chg", "var chg = { v: function () { return JSON.stringify({error: 'null', data: 1}); } };");
    // The second call with unchanged code still returns 1. After the code changes, the very next
    // call returns 2.
    JCOMPARE(call(m_rt, "chg.v()", src, &m_ctx)["data"], Json(1));
    JCOMPARE(call(m_rt, "chg.v()", src, &m_ctx)["data"], Json(1));
    src.code = "var chg = { v: function () { return JSON.stringify({error: 'null', data: 2}); } };";
    JCOMPARE(call(m_rt, "chg.v()", src, &m_ctx)["data"], Json(2));

    // names declared with const cannot be declared again in the same engine
    auto lexical = scriptSource("lex", "const lex = { v: function () { return JSON.stringify({error: 'null', data: 1}); } };");
    JCOMPARE(call(m_rt, "lex.v()", lexical, &m_ctx)["data"], Json(1));
    lexical.code = "const lex = { v: function () { return JSON.stringify({error: 'null', data: 2}); } };";
    // Returning 2 here means the runtime loaded the new const declaration in a fresh engine rather
    // than failing on redeclaration.
    JCOMPARE(call(m_rt, "lex.v()", lexical, &m_ctx)["data"], Json(2));
    // the other sources load again in the fresh engine
    JCOMPARE(call(m_rt, "chg.v()", src, &m_ctx)["data"], Json(2));
    QCOMPARE(errorOf(call(m_rt, "fx.json()", scriptSource("fx", fixtureCode), &m_ctx)), QStringLiteral("null"));
}

void TestJsRuntime::missingObjectIsCodeFailure()
{
    // Uses the string form of the signal because the toasts are counted by their first argument.
    QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
    auto src = scriptSource("nobody", "var somethingElse = 1;");
    for (int i = 0; i < 2; ++i)
        QCOMPARE(errorOf(call(m_rt, "nobody.v()", src, &m_ctx)), QStringLiteral("nobody源 code 执行失败～"));
    auto thrower = scriptSource("thrower", "throw new Error('load fails');");
    QCOMPARE(errorOf(call(m_rt, "thrower.v()", thrower, &m_ctx)), QStringLiteral("thrower源 code 执行失败～"));
    QVERIFY(waitFor([&] { return !toasts.isEmpty(); }));
    QVERIFY(toasts.last().at(0).toString().startsWith("thrower源 运行失败,ERROR: load fails"));
}

void TestJsRuntime::reqGetAndPost()
{
    const auto src = scriptSource("fx", fixtureCode);
    const Json g = call(m_rt, QString("fx.get('%1')").arg(m_server.url("/get")), src, &m_ctx);
    // A GET answers with data parsed from the JSON body, error "null", code 200 and headers as
    // lowercase names mapped to value arrays.
    JCOMPARE(g["data"]["data"], Json::parse(R"({"probe":"g1"})"));
    JCOMPARE(g["data"]["error"], Json("null"));
    JCOMPARE(g["data"]["code"], Json(200));
    JCOMPARE(g["data"]["headers"]["x-answer"], Json::parse(R"(["one"])"));

    const Json p = call(m_rt, QString("fx.post('%1')").arg(m_server.url("/post")), src, &m_ctx);
    const QString body = fromStd(p["data"]["data"].get<std::string>());
    QVERIFY2(body.startsWith("POST application/json"), qPrintable(body));
    // The origin echoes "POST application/json <body>". section(' ', 2) takes the body, which must
    // parse to the sent object, including its non-ASCII text.
    JCOMPARE(Json::parse(toStd(body.section(' ', 2))), Json::parse(R"({"q":"电影","n":2})"));
}

void TestJsRuntime::reqFailures()
{
    const auto src = scriptSource("fx", fixtureCode);
    // a port nobody listens on
    QTcpServer closed;
    // Binding port 0 and closing again leaves a port with no listener.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const Json m = call(m_rt, QString("fx.get('http://127.0.0.1:%1/x')").arg(port), src, &m_ctx);
    // A failed request still resolves, with data "null", a non-"null" error string, and null
    // headers and code.
    JCOMPARE(m["data"]["data"], Json("null"));
    QVERIFY(m["data"]["error"].is_string() && m["data"]["error"] != "null");
    QVERIFY(m["data"]["headers"].is_null());
    QVERIFY(m["data"]["code"].is_null());

    // An unsupported responseType makes the request helper reject with an Error.
    const Json bad = call(m_rt, QString("fx.badOptions('%1')").arg(m_server.url("/get")), src, &m_ctx);
    QVERIFY2(errorOf(bad).startsWith("执行脚本错误 Error: "), bad.dump().c_str());
}

void TestJsRuntime::slowReqDoesNotBlock()
{
    const auto src = scriptSource("fx", fixtureCode);
    std::optional<Json> slow, quick;
    // Both calls are queued back to back. The quick one asserts in its callback that the 1.5 s
    // request has not answered yet, so a pending request does not hold the runtime.
    m_rt->evalWebApiJSCode(QString("fx.get('%1')").arg(m_server.url("/slow")), src, &m_ctx,
                           [&](const Json &m) { slow = m; });
    m_rt->evalWebApiJSCode("fx.json()", src, &m_ctx, [&](const Json &m) {
        quick = m;
        QVERIFY(!slow.has_value()); // answered while the slow request still waits
    });
    QVERIFY(waitFor([&] { return quick.has_value() && slow.has_value(); }, 10000));
    QCOMPARE(errorOf(*quick), QStringLiteral("null"));
    JCOMPARE((*slow)["data"]["data"], Json("slow"));
}

void TestJsRuntime::debugLinesOnlyInDebugRuntime()
{
    QSignalSpy lines(JsDebugLog::instance(), &JsDebugLog::logAdded);
    const auto src = scriptSource("fx", fixtureCode);
    QCOMPARE(errorOf(call(m_rt, "fx.log()", src, &m_ctx)), QStringLiteral("null"));
    call(m_rt, QString("fx.get('%1')").arg(m_server.url("/get")), src, &m_ctx);
    // The non-debug runtime must emit no debug lines at all, either for script logs or for
    // requests.
    QCOMPARE(lines.size(), 0);

    auto *dbg = new JSRuntimeController(true);
    // Registered under its own name so that the shared runtime is left untouched. It is removed at
    // the end of the test.
    ControllerRegistry::instance()->put("JSRuntimeController", "debugRuntime", dbg);
    QCOMPARE(errorOf(call(dbg, "fx.log()", src, &m_ctx)), QStringLiteral("null"));
    call(dbg, QString("fx.get('%1')").arg(m_server.url("/get")), src, &m_ctx);
    QVERIFY(waitFor([&] {
        for (const auto &l : lines)
            if (l.at(1).toInt() == JsDebugType::netLog)
                return true;
        return false;
    }));
    QStringList jsLogs, ready;
    QString netLog;
    // Sorts the captured lines by type. Exactly one script log is expected, with its arguments
    // joined by spaces and the object written as JSON. The ready lines must include the
    // runtime-start and source-run texts, and the last network line must show the returned data
    // and error.
    for (const auto &l : lines) {
        if (l.at(1).toInt() == JsDebugType::jsLog)
            jsLogs << l.at(0).toString();
        if (l.at(1).toInt() == JsDebugType::ready)
            ready << l.at(0).toString();
        if (l.at(1).toInt() == JsDebugType::netLog)
            netLog = l.at(0).toString();
    }
    QCOMPARE(jsLogs, QStringList{"hello 3 {\"k\":1}"});
    QVERIFY(ready.contains("运行时启动成功～"));
    QVERIFY(ready.contains("fx源 运行成功"));
    QVERIFY(netLog.startsWith("🔗请求数据 \n🟦返回data: {\"probe\":\"g1\"}  \n🟥返回 error: null"));
    ControllerRegistry::instance()->remove("JSRuntimeController", "debugRuntime");
}

void TestJsRuntime::failedStartAnswersAtOnce()
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.js"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("throw new Error('core fails');");
    bad.close();
    QStringList paths = JSRuntimeIsolate::defaultCoreScripts();
    // A core script that throws is inserted as the second core script.
    paths.insert(1, bad.fileName());
    JSRuntimeIsolate::setCoreScriptsOverride(paths);
    QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
    auto *rt = new JSRuntimeController(false);
    ControllerRegistry::instance()->put("JSRuntimeController", "broken", rt);
    // The override is cleared right after construction. The test relies on the controller having
    // taken the script paths when it was built.
    JSRuntimeIsolate::setCoreScriptsOverride({});
    const auto src = scriptSource("fx", fixtureCode);
    // The first call must answer the start-failure text, and the state must be error.
    QCOMPARE(errorOf(call(rt, "fx.json()", src, &m_ctx)), QStringLiteral("运行环境启动失败～"));
    QCOMPARE(rt->state(), int(JSRuntimeState::error));
    // later calls are answered without the worker
    rt->runtimeIsolate()->dispose();
    // With the isolate disposed, further calls must still answer the same text at once.
    QCOMPARE(errorOf(call(rt, "fx.json()", src, &m_ctx)), QStringLiteral("运行环境启动失败～"));
    QCOMPARE(errorOf(call(rt, "fx.json()", src, &m_ctx)), QStringLiteral("运行环境启动失败～"));
    QTest::qWait(50);
    int startToasts = 0;
    // Only the start-failure toast text is counted, and it must appear exactly once however many
    // calls were made.
    for (const auto &t : toasts)
        startToasts += t.at(0).toString() == QStringLiteral("运行时启动失败～");
    QCOMPARE(startToasts, 1);
    ControllerRegistry::instance()->remove("JSRuntimeController", "broken");
}

void TestJsRuntime::disposeAnswersPending()
{
    auto *rt = new JSRuntimeController(false);
    ControllerRegistry::instance()->put("JSRuntimeController", "doomed", rt);
    // A fresh controller is used so that removing it leaves the shared runtime running.
    QVERIFY(waitFor([&] { return rt->state() == JSRuntimeState::success; }, 30000));
    const auto src = scriptSource("fx", fixtureCode);
    std::optional<Json> answer;
    rt->evalWebApiJSCode("fx.never()", src, &m_ctx, [&](const Json &m) { answer = m; });
    // After 300 ms the never-settling call must still be unanswered.
    QTest::qWait(300);
    QVERIFY(!answer);
    ControllerRegistry::instance()->remove("JSRuntimeController", "doomed");
    // Removing the controller must answer the pending call within 2 s, with the script-error
    // prefix.
    QVERIFY(waitFor([&] { return answer.has_value(); }, 2000));
    QVERIFY(errorOf(*answer).startsWith("执行脚本错误 "));
}

QTEST_GUILESS_MAIN(TestJsRuntime)
#include "test_js_runtime.moc"
