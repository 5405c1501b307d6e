/*
 * Holds the JavaScript adapter text for a script source, plus a Site that serves the HTTP routes
 * the adapter calls. The adapter answers the categories itself. getSubclassList fetches /filters,
 * whose answer depends on the category id. getSubclassVideoList fetches /videos with the main id,
 * sub-category id, comma-joined filter ids and page, and a few microtasks after returning its
 * answer sends the same query to /seen. start must succeed before the adapter's calls can be
 * answered. delayMs is read on each /videos request, and asked reads back the filter and page of
 * every recorded request to one path.
 */
#pragma once
// A script source whose adapter answers its categories itself and fetches filter
// rows, sub-categories and filtered pages with "req" from a FakeHttpServer on
// 127.0.0.1 (the source's webSite).
#include "fake_http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace BrowseScript {

// 电影 (m) has two filter rows, 剧集 (s) two sub-categories and no filters.
inline const char *adapter = R"JS(
var bs = {
  getClassList: function () {
    return JSON.stringify({ data: [
      { type_id: "m", type_name: "电影", hasSubclass: true },
      { type_id: "s", type_name: "剧集", hasSubclass: true }], error: "null" });
  },
  getSubclassList: function (a) {
    return VORNAUtils.req(this.webSite + "/filters?c=" + encodeURIComponent(a.url), { method: "GET" })
      .then(function (r) { return { data: r.data, error: r.error }; });
  },
  getSubclassVideoList: function (a) {
    var site = this.webSite;
    var ids = a.filter.map(function (l) { return l.id; }).join(",");
    var query = "main=" + a.mainClassId + "&sub=" + a.subclassId + "&f=" + ids + "&pg=" + a.page;
    return VORNAUtils.req(site + "/videos?" + query, { method: "GET" }).then(function (r) {
      if (r.error !== "null")
        return { data: [], error: r.error };
      // a note to the test, sent only after this answer has been handed back
      Promise.resolve().then(function () { return Promise.resolve(); }).then(function () {
        VORNAUtils.req(site + "/seen?" + query, { method: "GET" });
      });
      return { data: r.data.list, error: "null" };
    });
  }
};
)JS";

// Example: videoName("m", "", "act,any", 1, 0) gives m//act,any/1-0, where the empty sub keeps
// both slashes; /videos uses it as both vod_id and vod_name, so tests can match cards by name.
inline QString videoName(const QString &main, const QString &sub, const QString &filter, int page, int i)
{
    return QStringLiteral("%1/%2/%3/%4-%5").arg(main, sub, filter).arg(page).arg(i);
}

// Serves the adapter's data. Pages 1 and 2 hold two videos each, later pages none.
class Site
{
public:
    FakeHttpServer server;
    // Keyed by the f query value exactly as the adapter joins the ids; a filter with no entry is
    // answered without delay.
    QHash<QString, int> delayMs; // filter ids ("act,any") -> delay of their pages

    // Returns false only when listen fails; routes are added after listening and before any source
    // is pointed at the site.
    bool start()
    {
        if (!server.listen())
            return false;
        server.route(QStringLiteral("/filters"), [](const FakeHttpServer::Request &r) {
            const auto label = [](const char *id, const char *name) { return QJsonObject{{"id", id}, {"name", name}}; };
            QJsonObject answer;
            // Only category m gets filter rows; any other c, including a missing one, gets the two
            // sub-categories s1 and s2.
            if (r.query.queryItemValue(QStringLiteral("c")) == QLatin1String("m")) {
                // The third row has an empty label list, which the screen test expects to be left
                // out of the shown rows.
                answer["filter"] = QJsonArray{
                    QJsonObject{{"name", "类型"}, {"list", QJsonArray{label("all", "全部"), label("act", "动作"), label("com", "喜剧")}}},
                    QJsonObject{{"name", "年份"}, {"list", QJsonArray{label("any", "全部"), label("y24", "2024")}}},
                    QJsonObject{{"name", "空行"}, {"list", QJsonArray{}}}};
            } else {
                answer["class"] = QJsonArray{QJsonObject{{"type_id", "s1"}, {"type_name", "国产"}},
                                             QJsonObject{{"type_id", "s2"}, {"type_name", "欧美"}}};
            }
            return FakeHttpServer::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
        server.route(QStringLiteral("/videos"), [this](const FakeHttpServer::Request &r) {
            const QString main = r.query.queryItemValue(QStringLiteral("main"));
            const QString sub = r.query.queryItemValue(QStringLiteral("sub"));
            const QString filter = r.query.queryItemValue(QStringLiteral("f"));
            const int page = r.query.queryItemValue(QStringLiteral("pg")).toInt();
            QJsonArray list;
            // The page check is folded into the loop condition: pages 1 and 2 give i = 0 and 1,
            // while any other page (0 when pg is missing) gives an empty list, which ends paging.
            for (int i = 0; page >= 1 && page <= 2 && i < 2; ++i)
                list.append(QJsonObject{{"vod_id", videoName(main, sub, filter, page, i)},
                                        {"vod_name", videoName(main, sub, filter, page, i)},
                                        {"vod_remarks", "HD"}});
            auto reply = FakeHttpServer::json(QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact));
            // The delay is chosen per filter, so a test can slow one filter's pages and let
            // another filter's answer arrive first.
            reply.delayMs = delayMs.value(filter, 0);
            return reply;
        });
        // /seen only has to exist so that the adapter's follow-up request gets recorded; the
        // adapter never reads its answer.
        server.route(QStringLiteral("/seen"), FakeHttpServer::text("ok"));
        return true;
    }

    // "f/pg" of each request to `path` (e.g. "act,any/1"), oldest first
    QStringList asked(const QString &path) const
    {
        // A request without f or pg still adds an entry, with empty parts, e.g. "/1" for a page
        // request that carries no filter.
        QStringList out;
        for (const auto &r : server.requestsTo(path))
            out << r.query.queryItemValue(QStringLiteral("f")) + QLatin1Char('/') + r.query.queryItemValue(QStringLiteral("pg"));
        return out;
    }
};

} // namespace BrowseScript
