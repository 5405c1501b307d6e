#pragma once
// Answers of the fake API sources and the script adapter used by the detail tests.
#include <QByteArray>

namespace DetailFixtures {
inline const QByteArray detailJson = R"({"list":[{"vod_id":"7","vod_name":"名字","type_name":"电视剧","vod_year":"2020",
  "vod_play_from":"甲$$$乙",
  "vod_play_url":"第01集$http://127.0.0.1:1/1.m3u8#第02集$http://127.0.0.1:1/2.m3u8#第03集$http://127.0.0.1:1/3.m3u8#第04集$http://127.0.0.1:1/4.m3u8$$$第01集$http://127.0.0.1:1/1.mp4"}]})";
inline const QByteArray emptyDetail = R"({"list":[{"vod_id":"8","vod_name":"空","vod_play_url":"a$http://x/1.mp4"}]})";
inline const QByteArray otherSearch = R"({"list":[
  {"vod_id":"o1","vod_name":"名字","vod_year":"1999","vod_play_url":"第1集$http://127.0.0.1:1/o1.m3u8"},
  {"vod_id":"o2","vod_name":"名字第二季","vod_year":"2020","vod_play_url":"第1集$http://127.0.0.1:1/o2.m3u8#第2集$http://127.0.0.1:1/o3.m3u8"},
  {"vod_id":"o3","vod_name":"别的","vod_year":"2020","vod_play_url":"第1集$http://127.0.0.1:1/o4.m3u8"},
  {"vod_id":"o4","vod_name":"名字","vod_play_url":"a$http://127.0.0.1:1/x.mp4"}]})";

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
