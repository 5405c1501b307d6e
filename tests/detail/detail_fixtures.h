/*
 * Canned JSON answers for the fake API routes and a script source whose episode URLs each lead to
 * a different play-URL outcome. In the play strings "$$$" splits lines, "#" splits episodes and
 * "$" splits an episode's name from its URL, so detailJson holds two lines: four m3u8 episodes,
 * then one mp4. The tests choose a body by the requested ids value or by the presence of a search
 * word.
 */
#pragma once
// Answers of the fake API sources and the script adapter used by the detail tests.
#include <QByteArray>

namespace DetailFixtures {
inline const QByteArray detailJson = R"({"list":[{"vod_id":"7","vod_name":"名字","type_name":"电视剧","vod_year":"2020",
  "vod_play_from":"甲$$$乙",
  "vod_play_url":"第01集$http://127.0.0.1:1/1.m3u8#第02集$http://127.0.0.1:1/2.m3u8#第03集$http://127.0.0.1:1/3.m3u8#第04集$http://127.0.0.1:1/4.m3u8$$$第01集$http://127.0.0.1:1/1.mp4"}]})";
// Its only episode is an mp4, so the API parse, which keeps m3u8 lines only, leaves no line, and
// the page test expects the play bar hidden.
inline const QByteArray emptyDetail = R"({"list":[{"vod_id":"8","vod_name":"空","vod_play_url":"a$http://x/1.mp4"}]})";
// every information row filled
inline const QByteArray infoDetail = R"({"list":[{"vod_id":"9","vod_name":"信息剧","vod_time":"2024-05-01 10:00:00",
  "vod_director":"导演甲","vod_actor":"演员乙,演员丙","vod_tag":"剧情","vod_area":"大陆","vod_lang":"国语",
  "vod_year":"2023","vod_douban_score":"8.5","vod_content":"一段很长的简介，讲的是一个故事。",
  "vod_play_url":"第1集$http://127.0.0.1:1/i1.m3u8"}]})";
// the values that leave a row out: absent, empty, "0" and "0.0"
inline const QByteArray sparseDetail = R"({"list":[{"vod_id":"10","vod_name":"稀疏剧","vod_director":"",
  "vod_area":"0.0","vod_year":"0","vod_douban_score":"0","vod_lang":"粤语",
  "vod_play_url":"第1集$http://127.0.0.1:1/s1.m3u8"}]})";
// Search answer of the second source: o1 and o4 carry the page's name, o2 extends it and o3
// differs; the sources sheet test expects two of them listed, o2 and one entry named like the
// page.
inline const QByteArray otherSearch = R"({"list":[
  {"vod_id":"o1","vod_name":"名字","vod_year":"1999","vod_play_url":"第1集$http://127.0.0.1:1/o1.m3u8"},
  {"vod_id":"o2","vod_name":"名字第二季","vod_year":"2020","vod_play_url":"第1集$http://127.0.0.1:1/o2.m3u8#第2集$http://127.0.0.1:1/o3.m3u8"},
  {"vod_id":"o3","vod_name":"别的","vod_year":"2020","vod_play_url":"第1集$http://127.0.0.1:1/o4.m3u8"},
  {"vod_id":"o4","vod_name":"名字","vod_play_url":"a$http://127.0.0.1:1/x.mp4"}]})";

// getVideoDetail echoes the asked url as vod_id with five episodes, and getVideoPlayUrl answers by
// episode url: an error text, an empty result, a promise that never settles, a null error beside a
// URL, or a URL whose n counter rises with each successful call.
inline const char *adapter = R"JS(
var calls = 0;
var sd = {
  getVideoDetail: function (a) {
    return JSON.stringify({ data: { vod_id: a.url, vod_name: "脚本剧",
      vod_play_url: "第1集$ok#第2集$err#第3集$empty#第4集$hang#第5集$nullerr" }, error: "null" });
  },
  getVideoPlayUrl: function (a) {
    if (a.url === "err") return JSON.stringify({ data: "", error: "解析失败" });
    if (a.url === "empty") return JSON.stringify({ data: "", error: "" });
    if (a.url === "hang") return new Promise(function () {});
    if (a.url === "nullerr") return JSON.stringify({ data: "http://127.0.0.1:1/n.m3u8", error: null });
    calls += 1;
    return JSON.stringify({ data: "http://127.0.0.1:1/play.m3u8?n=" + calls, headers: JSON.stringify({ Referer: "r" }), error: "null" });
  }
};
)JS";
} // namespace DetailFixtures
