/*
 * Exercises the catalogue API against two kinds of source: an HTTP source answered by a local
 * FakeHttpServer, and a script source whose code is the JavaScript adapter below. Each test starts
 * an API call with a callback and uses wait to run the event loop until that callback fires. It
 * then checks the parsed result and, for HTTP sources, the query the server recorded. The noAnswer
 * rows show that refused connections, error statuses and unreadable bodies all reach the callback
 * as an empty result. The other tests cover dropping blocked names, turning traditional search
 * words into simplified ones, request signing and suggestions.
 */
#include "base/controller_registry.h"
#include "base/toast.h"
#include "catalogue/api.h"
#include "fake_http_server.h"
#include "script/js_runtime_isolate.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace TestSupport;

namespace {
// Category ids arrive both as a number and as text; the test expects the number 1 to be read back
// as the text "1".
const QByteArray categories = R"({"class":[{"type_id":1,"type_name":"电影"},{"type_id":"2","type_name":"伦理片"}]})";
// Three videos with total 3: the one typed 伦理片 is expected to be dropped from API list pages, and
// the third has no type_name at all.
const QByteArray page = R"({"total":3,"list":[
  {"vod_id":11,"vod_name":"A","type_id":1,"type_name":"动作片"},
  {"vod_id":12,"vod_name":"B","type_id":2,"type_name":"伦理片"},
  {"vod_id":13,"vod_name":"C","type_id":1}]})";
// Two detail entries: getDetailData is expected to return only the first, with its padded name
// trimmed.
const QByteArray details = R"({"list":[{"vod_id":"7","vod_name":" 第一 ","vod_play_url":"a$u1"},{"vod_id":"8","vod_name":"第二"}]})";

// Each adapter function answers in the {data, error} shape, where error "null" marks success.
// getClassList answers with JSON text, getVideoList with a Promise of a plain object, and
// getSubclassList nests its data as JSON text inside JSON text, so the API must accept each form.
// getSubclassVideoList and searchVideo echo their arguments so the test can see what was passed
// in.
const char *adapter = R"JS(
var sa = {
  getClassList: function (a) { return JSON.stringify({ data: [{ type_id: "c1", type_name: "剧集", hasSubclass: true }], error: "null" }); },
  getVideoList: function (a) {
    return Promise.resolve({ data: [{ vod_id: "v1", type_name: "伦理片" }, { vod_id: "v2", type_name: "动作" }], error: "null" });
  },
  getSubclassList: function (a) {
    return JSON.stringify({ data: JSON.stringify({ class: [{ type_id: "s1", type_name: "午夜场" }, { type_id: "s2", type_name: "喜剧" }],
      filter: [{ name: "类型", list: [{ id: "1", name: "成人" }, { id: "2", name: "爱情" }] }] }), error: "null" });
  },
  getSubclassVideoList: function (a) { return JSON.stringify({ data: [{ vod_id: a.mainClassId + "/" + a.subclassId + "/" + a.filter.length }], error: "null" }); },
  searchVideo: function (a) { return JSON.stringify({ data: [{ vod_id: "s", vod_name: a.searchWord }], error: "null", total: 120 }); },
  getVideoDetail: function (a) {
    if (a.url === "bad") return JSON.stringify({ data: "", error: "站点不可用" });
    return JSON.stringify({ data: { vod_id: a.url, vod_name: "详情" }, error: "null" });
  }
};
)JS";
} // namespace

class TestApi : public QObject
{
    Q_OBJECT
    QObject m_ctx;
    FakeHttpServer m_server;
    VideoHostSourceRealm m_api;
    VideoHostSourceRealm m_script;
    quint16 m_closedPort = 0;

    // Calls call with a callback that stores its argument, then processes events for up to 20
    // seconds until that callback has run. The result is empty both when the callback passed an
    // empty value and when it never ran; in the second case a warning is also logged.
    template <typename T, typename Call>
    std::optional<T> wait(Call call)
    {
        // The outer optional records whether the callback ran at all, and the inner one holds the
        // value it passed, so a callback passing nullopt still ends the wait.
        std::optional<std::optional<T>> got;
        call([&](std::optional<T> v) { got = std::move(v); });
        if (!waitFor([&] { return got.has_value(); }, 20000)) {
            qWarning("no callback");
            return std::nullopt;
        }
        return *got;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any script source is used by the tests below.
        JSRuntimeIsolate::setLimits(2.0, 8000);
        QVERIFY(m_server.listen());
        // The reply is picked from the query: no query gives the categories, t gives a page (or an
        // answer with no list when t is none), wd gives a search page, ids gives the details, and
        // anything else gives a 404.
        m_server.route("/api", [](const FakeHttpServer::Request &r) {
            if (r.query.isEmpty())
                return FakeHttpServer::json(categories);
            if (r.query.hasQueryItem("t"))
                return FakeHttpServer::json(r.query.queryItemValue("t") == "none" ? QByteArray("{}") : page);
            if (r.query.hasQueryItem("wd"))
                return FakeHttpServer::json(page);
            if (r.query.hasQueryItem("ids"))
                return FakeHttpServer::json(details);
            return FakeHttpServer::json("{}", 404);
        });
        // vod_name is a number here, which the record readers reject, so /broken gives an
        // unreadable answer with status 200.
        m_server.route("/broken", FakeHttpServer::json(R"({"list":[{"vod_name":5}]})"));
        // A valid body with status 500, so only the status marks the request as failed.
        m_server.route("/down", FakeHttpServer::json(R"({"list":[]})", 500));
        m_api = VideoHostSourceRealm(m_server.url("/api"), "接口源");
        m_script = VideoHostSourceRealm("js://sa", "脚本源");
        // Matches the name of the object that the adapter script defines.
        m_script.instance = "sa";
        m_script.webSite = "https://sa.test";
        m_script.code = QString::fromUtf8(adapter);
        // closed is destroyed when initTestCase returns, so its port no longer has a listener and
        // connections to it are refused in noAnswer.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        m_closedPort = closed.serverPort();
    }
    void cleanupTestCase() { ControllerRegistry::instance()->clear(); }

    void apiCategories()
    {
        auto m = wait<BigDataModel>([&](auto d) { API::getVideoMainClassData(m_api, &m_ctx, d); });
        QVERIFY(m && m->classList);
        QCOMPARE(m->classList->size(), 2);
        QCOMPARE(m->classList->at(0).typeId, QStringLiteral("1"));
        // A categories request carries no query items at all.
        QVERIFY(m_server.requestsTo("/api").last().query.isEmpty());
    }

    void apiCategoryPageDropsBlocked()
    {
        auto list = wait<QList<VideoDetailModel>>([&](auto d) { API::getVideoListDetailData("1", 2, m_api, &m_ctx, d); });
        QVERIFY(list);
        QStringList ids;
        for (const auto &v : *list)
            ids << v.vodId;
        // 12 is missing because its type_name is 伦理片; 13 stays even though it has no type_name.
        QCOMPARE(ids, (QStringList{"11", "13"}));
        const auto q = m_server.requestsTo("/api").last().query;
        QCOMPARE(q.queryItemValue("ac"), QStringLiteral("detail"));
        QCOMPARE(q.queryItemValue("t"), QStringLiteral("1"));
        QCOMPARE(q.queryItemValue("pg"), QStringLiteral("2"));
        // an answer without "list" is an empty page, not no answer
        auto empty = wait<QList<VideoDetailModel>>([&](auto d) { API::getVideoListDetailData("none", 1, m_api, &m_ctx, d); });
        // For t=none the server answered {}.
        QVERIFY(empty && empty->isEmpty());
    }

    void apiSearchIsSimplified()
    {
        // The word is typed in traditional characters; total 3 comes from the page body.
        auto m = wait<BigDataModel>([&](auto d) { API::getSearchData("電影", 3, m_api, {}, &m_ctx, d); });
        QVERIFY(m && m->list);
        QCOMPARE(m->list->size(), 2);
        QCOMPARE(m->total, 3);
        const auto q = m_server.requestsTo("/api").last().query;
        // FullyDecoded compares the Chinese text rather than its percent-encoding, and shows the
        // server received the simplified form.
        QCOMPARE(q.queryItemValue("wd", QUrl::FullyDecoded), QStringLiteral("电影"));
        QCOMPARE(q.queryItemValue("pg"), QStringLiteral("3"));
    }

    void apiDetailIsFirstWithHost()
    {
        auto v = wait<VideoDetailModel>([&](auto d) { API::getDetailData("7", m_api, &m_ctx, d); });
        QVERIFY(v);
        QCOMPARE(v->vodId, QStringLiteral("7"));
        QCOMPARE(v->vodName.value_or(""), QStringLiteral("第一"));
        // The result carries the source it came from in host.
        QCOMPARE(v->host.api, m_api.api);
        QCOMPARE(m_server.requestsTo("/api").last().query.queryItemValue("ids"), QStringLiteral("7"));
    }

    void noAnswer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("op");
        const QString refused = QStringLiteral("http://127.0.0.1:%1/api").arg(m_closedPort);
        // Each operation is tried against a refused port and against a 500 status; only list and
        // search are also tried against the unreadable body.
        for (const QString op : {"class", "list", "search", "detail"}) {
            QTest::addRow("refused %s", qPrintable(op)) << refused << op;
            QTest::addRow("status 500 %s", qPrintable(op)) << m_server.url("/down") << op;
        }
        QTest::addRow("unreadable list") << m_server.url("/broken") << "list";
        QTest::addRow("unreadable search") << m_server.url("/broken") << "search";
    }
    void noAnswer()
    {
        QFETCH(QString, address);
        QFETCH(QString, op);
        VideoHostSourceRealm s(address, "坏源");
        bool answered = false, none = false;
        // answered shows that the callback ran, and none shows that it got no value.
        auto note = [&](bool isNone) { answered = true; none = isNone; };
        if (op == "class")
            API::getVideoMainClassData(s, &m_ctx, [&](auto m) { note(!m); });
        else if (op == "list")
            API::getVideoListDetailData("1", 1, s, &m_ctx, [&](auto m) { note(!m); });
        else if (op == "search")
            API::getSearchData("x", 1, s, {}, &m_ctx, [&](auto m) { note(!m); });
        else
            API::getDetailData("1", s, &m_ctx, [&](auto m) { note(!m); }, std::nullopt, false);
        QVERIFY(waitFor([&] { return answered; }, 20000));
        QVERIFY(none);
    }

    void scriptSource()
    {
        auto cls = wait<BigDataModel>([&](auto d) { API::getVideoMainClassData(m_script, &m_ctx, d); });
        QVERIFY(cls && cls->classList && cls->classList->size() == 1);
        QVERIFY(cls->classList->at(0).hasSubclass);

        // script lists keep blocked names
        auto list = wait<QList<VideoDetailModel>>([&](auto d) { API::getVideoListDetailData("c1", 1, m_script, &m_ctx, d); });
        // Unlike API pages, script pages keep the 伦理片 entry v1.
        QVERIFY(list && list->size() == 2);

        auto sub = wait<BigDataModel>([&](auto d) { API::getSubclassList(VideoClassModel("c1", "剧集", true), m_script, &m_ctx, d); });
        QVERIFY(sub && sub->classList);
        QCOMPARE(sub->classList->size(), 1);
        // s1 午夜场 is expected to be dropped, leaving only s2.
        QCOMPARE(sub->classList->at(0).typeId, QStringLiteral("s2"));
        QCOMPARE(sub->filter.size(), 1);
        QCOMPARE(sub->filter.at(0).list.size(), 1);
        // Of the two filter labels only 爱情 is kept; 成人 is dropped.
        QCOMPARE(sub->filter.at(0).list.at(0).name, QStringLiteral("爱情"));

        auto filtered = wait<QList<VideoDetailModel>>([&](auto d) {
            API::getSubclassVideoList("c1", "", {FilterLabel{"爱情", "2"}}, 1, m_script, &m_ctx, d);
        });
        QVERIFY(filtered && filtered->size() == 1);
        // The adapter builds vod_id from main class, subclass and filter count, so c1//1 shows
        // that an empty subclass id and one filter label were passed.
        QCOMPARE(filtered->at(0).vodId, QStringLiteral("c1//1"));

        auto found = wait<BigDataModel>([&](auto d) { API::getSearchData("電視劇", 1, m_script, {}, &m_ctx, d); });
        QVERIFY(found && found->list && found->list->size() == 1);
        QCOMPARE(found->total, 120);
        // The adapter echoes the search word as vod_name, so this shows the script got the
        // simplified word; total 120 comes from the script answer's own total field.
        QCOMPARE(found->list->at(0).vodName.value_or(""), QStringLiteral("电视剧"));

        auto detail = wait<VideoDetailModel>([&](auto d) { API::getDetailData("v5", m_script, &m_ctx, d); });
        QVERIFY(detail);
        QCOMPARE(detail->vodId, QStringLiteral("v5"));
        // host.instance shows that the detail is tied to the script source.
        QCOMPARE(detail->host.instance, QStringLiteral("sa"));
    }

    void scriptErrorsToast()
    {
        QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
        // With the last argument false, the error text reaches no toast.
        auto quiet = wait<VideoDetailModel>([&](auto d) { API::getDetailData("bad", m_script, &m_ctx, d, std::nullopt, false); });
        QVERIFY(!quiet);
        QCOMPARE(toasts.size(), 0);
        auto loud = wait<VideoDetailModel>([&](auto d) { API::getDetailData("bad", m_script, &m_ctx, d); });
        QVERIFY(!loud);
        // With the default arguments, the adapter's error text is toasted once.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("站点不可用"));
        // API sources have no sub-categories
        QVERIFY(!wait<BigDataModel>([&](auto d) { API::getSubclassList(VideoClassModel("1", "x", false), m_api, &m_ctx, d); }));
    }

    void signing()
    {
        const QString salt = QStringLiteral("s@lt-0123");
        const Json signedMap = signParams(Json{{"key", "你好 a"}}, salt);
        QStringList keys;
        for (auto it = signedMap.begin(); it != signedMap.end(); ++it)
            keys << fromStd(it.key());
        // The order shows that signParams keeps the given keys first and appends random, date and
        // sign after them.
        QCOMPARE(keys, (QStringList{"key", "random", "date", "sign"}));
        const std::string random = signedMap["random"];
        QCOMPARE(random.size(), size_t(64));
        QVERIFY(QRegularExpression("^[A-Za-z0-9]{64}$").match(fromStd(random)).hasMatch());
        // The signed text is the salt followed by random, key and date as name=value pairs joined
        // by &, in that order and unencoded; sign is its MD5 as lower-case hex.
        const QString text = salt + "random=" + fromStd(random) + "&key=你好 a&date=" + fromStd(signedMap["date"]);
        QCOMPARE(fromStd(signedMap["sign"]), QString(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    }

    void suggestions()
    {
        // off while no address is configured
        auto off = wait<QStringList>([&](auto d) { API::getSuggestData("x", std::nullopt, &m_ctx, d); });
        // No suggestion address gives an empty list, not an empty result.
        QVERIFY(off && off->isEmpty());

        const QString salt = QStringLiteral("pepper");
        // Recomputes the sign the same way signParams does and answers with the text "bad sign"
        // when it differs. Otherwise it answers with a list holding the key with 1 appended,
        // followed by the number 2.
        m_server.route("/suggest", [salt](const FakeHttpServer::Request &r) {
            const auto q = [&](const char *k) { return r.query.queryItemValue(k, QUrl::FullyDecoded); };
            const QString text = salt + "random=" + q("random") + "&key=" + q("key") + "&date=" + q("date");
            if (q("sign") != QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex())
                return FakeHttpServer::json("\"bad sign\"");
            return FakeHttpServer::json(QByteArray("[\"") + q("key").toUtf8() + "1\",2]");
        });
        API::setSuggestionService(m_server.url("/suggest"), salt);
        auto got = wait<QStringList>([&](auto d) { API::getSuggestData("電影", std::nullopt, &m_ctx, d); });
        // Cleared before the checks, so a failing check does not leave the service set for other
        // tests.
        API::setSuggestionService({}, {});
        QVERIFY(got);
        // The number 2 in the server's answer comes back as the text "2".
        QCOMPARE(*got, (QStringList{"電影1", "2"})); // the word as typed
    }
};

QTEST_GUILESS_MAIN(TestApi)
#include "api_test.moc"
