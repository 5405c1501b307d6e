/*
 * Runs WebApiController against an in-memory script that defines an `echo` object. Each of its
 * seven functions returns its own name and argument as a JSON string. One controller is built in
 * initTestCase and shared by every test. `run` turns the controller's callback style into a
 * blocking call. callTexts checks, for each operation, the argument object sent to the script and
 * the first and last JsDebugLog lines of that call. The other tests check which empty inputs skip
 * the script and how the registry looks up controllers by instance name.
 */
#include "base/controller_registry.h"
#include "script/js_debug_log.h"
#include "script/js_runtime_controller.h"
#include "script/js_runtime_isolate.h"
#include "script/web_api_controller.h"
#include "json_compare.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

namespace {
// Each `echo` function answers a string shaped like {"data":{"fn":name,"arg":arg},"error":"null"},
// so a test can read which function ran and with what argument; "error" is the string "null", not
// JSON null.
const char *echoCode = R"JS(
var echo = {};
["getClassList", "getSubclassList", "getVideoList", "getSubclassVideoList", "searchVideo", "getVideoDetail",
 "getVideoPlayUrl"].forEach(function (name) {
  echo[name] = function (arg) { return JSON.stringify({ data: { fn: name, arg: arg }, error: "null" }); };
});
)JS";

// Builds the run of spaces that pads each expected script line in the debug log; blanks(12) gives
// twelve spaces.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}
} // namespace

class TestWebApi : public QObject
{
    Q_OBJECT
    QObject m_ctx;
    WebApiController *m_api = nullptr;

    // Hands `op` a callback that stores the answer, then waits on the event loop until it is set;
    // after 20000 ms it returns the string "no answer", so the following comparisons fail instead
    // of hanging.
    Json run(const std::function<void(WebApiController::Answer)> &op)
    {
        std::optional<Json> answer;
        op([&](const Json &m) { answer = m; });
        if (!waitFor([&] { return answer.has_value(); }, 20000))
            return Json("no answer");
        return *answer;
    }

private Q_SLOTS:
    void initTestCase()
    {
        JSRuntimeIsolate::setLimits(2.0, 8000);
        VideoHostSourceRealm source(QStringLiteral("js://echo"), QStringLiteral("调试脚本"));
        // The instance name matches the global object in echoCode, which is why the logged calls
        // read echo.getClassList(...), and it is also the registry key used below.
        source.instance = QStringLiteral("echo");
        source.webSite = QStringLiteral("https://site.test");
        source.code = QString::fromUtf8(echoCode);
        // The factory runs only when nothing is registered under source.instance yet;
        // sameInstanceSharesController depends on this lookup.
        m_api = getOrPutController<WebApiController>([&] { return new WebApiController(source); }, source.instance);
    }
    void cleanupTestCase() { ControllerRegistry::instance()->clear(); }

    // Each row pairs an operation with the script text expected in the log. The argument objects
    // show the mapping: getClassList sends the site address as url with page 0, getVideoList sends
    // page 3, searchVideo sends an empty url plus the word, and getSubclassVideoList sends
    // mainClassId, an empty subclassId, the filter array and the page. Only the trailing padding
    // (12, 14 or 15 spaces) differs between rows.
    void callTexts_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("expected");
        QTest::newRow("getClassList") << "getClassList"
            << blanks(12) + R"(echo.getClassList({"url":"https://site.test","page":0,"searchWord":""});)" + "\n" + blanks(12);
        QTest::newRow("getSubclassList") << "getSubclassList"
            << blanks(12) + R"(echo.getSubclassList({"url":"t1","page":0,"searchWord":""});)" + "\n" + blanks(12);
        QTest::newRow("getVideoList") << "getVideoList"
            << blanks(12) + R"(echo.getVideoList({"url":"t1","page":3,"searchWord":""});)" + "\n" + blanks(14);
        QTest::newRow("getSubclassVideoList") << "getSubclassVideoList"
            << blanks(12) + R"(echo.getSubclassVideoList({"mainClassId":"m","subclassId":"","filter":[{"id":"1","name":"喜剧"}],"page":2});)" + "\n" + blanks(14);
        QTest::newRow("searchVideo") << "searchVideo"
            << blanks(12) + R"(echo.searchVideo({"url":"","page":1,"searchWord":"电影"});)" + "\n" + blanks(15);
        QTest::newRow("getVideoDetail") << "getVideoDetail"
            << blanks(12) + R"(echo.getVideoDetail({"url":"v9","page":0,"searchWord":""});)" + "\n" + blanks(15);
        QTest::newRow("getVideoPlayUrl") << "getVideoPlayUrl"
            << blanks(12) + R"(echo.getVideoPlayUrl({"url":"https://p.test/1.m3u8","page":0,"searchWord":""});)" + "\n" + blanks(15);
    }
    void callTexts()
    {
        QFETCH(QString, op);
        QFETCH(QString, expected);
        // The spy is attached before the call, so the line logged at the start of the call is
        // captured.
        QSignalSpy lines(JsDebugLog::instance(), &JsDebugLog::logAdded);
        auto *api = m_api;
        QObject *ctx = &m_ctx;
        // The arguments here produce the texts in the data table; for example getVideoList("t1",
        // 3) becomes {"url":"t1","page":3,"searchWord":""}.
        const QHash<QString, std::function<void(WebApiController::Answer)>> ops = {
            {"getClassList", [&](auto d) { api->getClassList(api->source.webSite, ctx, d); }},
            {"getSubclassList", [&](auto d) { api->getSubclassList("t1", ctx, d); }},
            {"getVideoList", [&](auto d) { api->getVideoList("t1", 3, ctx, d); }},
            {"getSubclassVideoList",
             [&](auto d) { api->getSubclassVideoList(Json::parse(R"([{"id":"1","name":"喜剧"}])"), "m", 2, "", ctx, d); }},
            {"searchVideo", [&](auto d) { api->searchVideo("电影", 1, ctx, d); }},
            {"getVideoDetail", [&](auto d) { api->getVideoDetail("v9", ctx, d); }},
            {"getVideoPlayUrl", [&](auto d) { api->getVideoPlayUrl("https://p.test/1.m3u8", ctx, d); }},
        };
        const Json answer = run(ops.value(op));
        JCOMPARE(answer["error"], Json("null"));
        QCOMPARE(fromStd(answer["data"]["fn"].get<std::string>()), op);
        // Needs at least a start line and an end line; other lines may come between them.
        QVERIFY(lines.size() >= 2);
        // The first line must be the fixed prefix followed by the exact padded script text.
        QCOMPARE(lines.first().at(0).toString(), QStringLiteral("开始执行代码：") + expected);
        const QString last = lines.last().at(0).toString();
        // The final entry carries the evaluateJS type and a true flag, and its text is the success
        // prefix, the trimmed script, and then the result, which starts with an unquoted `data`
        // key.
        QCOMPARE(lines.last().at(1).toInt(), int(JsDebugType::evaluateJS));
        QVERIFY(lines.last().at(2).toBool());
        QVERIFY2(last.startsWith(QStringLiteral("✅执行代码成功\n🔷") + expected.trimmed() + QStringLiteral("\n⭐️{data: ")),
                 qPrintable(last));
    }

    // For five of the calls, an empty first argument answers an empty object without reaching the
    // script, so no log line is written; searchVideo is the exception.
    void emptyArgumentsRunNothing()
    {
        QSignalSpy lines(JsDebugLog::instance(), &JsDebugLog::logAdded);
        JCOMPARE(run([&](auto d) { m_api->getVideoList("", 1, &m_ctx, d); }), Json::object());
        JCOMPARE(run([&](auto d) { m_api->getClassList("", &m_ctx, d); }), Json::object());
        JCOMPARE(run([&](auto d) { m_api->getSubclassList("", &m_ctx, d); }), Json::object());
        JCOMPARE(run([&](auto d) { m_api->getVideoDetail("", &m_ctx, d); }), Json::object());
        JCOMPARE(run([&](auto d) { m_api->getVideoPlayUrl("", &m_ctx, d); }), Json::object());
        QCOMPARE(lines.size(), 0);
        // an empty search word still runs
        const Json s = run([&](auto d) { m_api->searchVideo("", 1, &m_ctx, d); });
        JCOMPARE(s["data"]["arg"], Json::parse(R"({"url":"","page":1,"searchWord":""})"));
    }

    // A second source with a different api and name but the same instance receives the existing
    // controller, which keeps the first source's name.
    void sameInstanceSharesController()
    {
        VideoHostSourceRealm other(QStringLiteral("js://other"), QStringLiteral("另一个"));
        other.instance = QStringLiteral("echo");
        auto *again = getOrPutController<WebApiController>([&] { return new WebApiController(other); }, other.instance);
        QCOMPARE(again, m_api);
        QCOMPARE(again->source.name, QStringLiteral("调试脚本"));
    }
};

QTEST_GUILESS_MAIN(TestWebApi)
#include "test_web_api.moc"
