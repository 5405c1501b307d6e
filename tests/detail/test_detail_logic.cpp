/*
 * Table-driven checks of the static helpers of VideoDetailController and of SingleVideoModel's web
 * play URL, run without a GUI: episode titles, splitting a play string into lines, the progress
 * key, refusals for skip sections and outros, scoring of search matches and which URLs may be
 * opened. Each check pairs a _data method that adds named rows with a method that fetches one row
 * and compares a single call's result.
 */
#include "detail/video_detail_controller.h"
#include "test_support.h"

#include <QTest>

// Lets addColumn and QFETCH carry lists of skip sections in the rows.
Q_DECLARE_METATYPE(QList<QList<int>>)

namespace {
// Only id, name and play string are set; all other fields stay at their defaults, which the score
// rows rely on when a year or director is left out.
VideoDetailModel detail(const QString &name, const QString &playUrl)
{
    VideoDetailModel d;
    d.vodId = "1";
    d.vodName = name;
    d.vodPlayUrl = playUrl;
    return d;
}

QStringList flatten(const QList<QList<SingleVideoModel>> &lines)
{
    QStringList out;
    for (const auto &line : lines) {
        QStringList l;
        for (const auto &e : line)
            l << e.episodeName + "=" + e.url;
        out << l.join(",");
    }
    return out;
}
} // namespace

class TestDetailLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatEpisodeTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // The rows show the first digit run losing its leading zeros ("02-03" gives "2-03"), bare
        // digits gaining the episode wrapper, ordinary and no-break spaces dropping out, and
        // eleven digits or a name without digits coming back unchanged.
        QTest::newRow("leading zero") << "第01集" << "第1集";
        QTest::newRow("digits only") << "03" << "第3集";
        QTest::newRow("play now") << "立即播放（01）" << "第1集";
        QTest::newRow("season episode") << "S01E02 高清" << "S1E02";
        QTest::newRow("eleven digits") << "12345678901" << "12345678901";
        QTest::newRow("zeros") << "000" << "第0集";
        QTest::newRow("spaces") << " 第 2 集\u00a0" << "第2集";
        QTest::newRow("only first run") << "02-03" << "2-03";
        QTest::newRow("no digits") << "正片" << "正片";
    }
    void formatEpisodeTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(VideoDetailController::formatEpisodeTitle(name), title);
    }

    void parserVideoPlaySource_data()
    {
        QTest::addColumn<bool>("script");
        QTest::addColumn<QString>("playUrl");
        QTest::addColumn<QStringList>("lines");
        // The first line has two m3u8 episodes and the second one mp4, so the API source, which
        // keeps only m3u8 lines, yields one line while a script source yields both.
        const QString two = "第01集$http://a/1.m3u8#第02集$http://a/2.m3u8$$$第01集$http://b/1.mp4";
        QTest::newRow("api keeps m3u8 lines") << false << two
                                              << QStringList{"第1集=http://a/1.m3u8,第2集=http://a/2.m3u8"};
        QTest::newRow("script keeps all") << true << two
                                          << QStringList{"第1集=http://a/1.m3u8,第2集=http://a/2.m3u8", "第1集=http://b/1.mp4"};
        // A piece split at "#" must hold exactly one "$": "bad" has none and "b$c$d" has two, so
        // only a and c survive.
        QTest::newRow("malformed pieces skipped")
            << true << "a$u1#bad#b$c$d#c$u3" << QStringList{"a=u1,c=u3"};
        QTest::newRow("line without episodes dropped") << true << "nothing$$$x$u" << QStringList{"x=u"};
        QTest::newRow("empty") << true << "" << QStringList{};
    }
    void parserVideoPlaySource()
    {
        QFETCH(bool, script);
        QFETCH(QString, playUrl);
        QFETCH(QStringList, lines);
        // Setting instance marks the source as a script source; that is the only thing the rows
        // vary besides the play string.
        VideoHostSourceRealm source("http://127.0.0.1/api", "s");
        if (script)
            source.instance = "x";
        const auto got = VideoDetailController::parserVideoPlaySource(source, detail("剧", playUrl));
        QCOMPARE(flatten(got), lines);
        for (const auto &line : got)
            for (const auto &e : line) {
                QCOMPARE(e.vodName, QStringLiteral("剧"));
                // Every parsed episode carries the detail's name and starts with m3u8Url equal to
                // url, whatever the file type.
                QCOMPARE(e.m3u8Url, e.url);
            }
        // A missing detail yields no lines instead of an error.
        QVERIFY(VideoDetailController::parserVideoPlaySource(source, std::nullopt).isEmpty());
    }

    void progressKey_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QString>("key");
        // A type of 电影 or one ending in 片, or a first title that contains the video name, makes
        // seriesFrom false and the key is the bare name; only the 电视剧 row appends the episode
        // title, giving 名字第1集.
        QTest::newRow("film") << "电影" << "第1集" << "名字";
        QTest::newRow("type ending in 片") << "动作片" << "第1集" << "名字";
        QTest::newRow("title holds the name") << "剧" << "名字HD" << "名字";
        QTest::newRow("series") << "电视剧" << "第1集" << "名字第1集";
    }
    void progressKey()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, firstTitle);
        QFETCH(QString, key);
        VideoDetailModel d = detail("名字", "");
        d.typeName = typeName;
        const bool series = VideoDetailController::seriesFrom(d, firstTitle);
        QCOMPARE(VideoDetailController::progressKey("名字", "第1集", series), key);
    }

    void sections_data()
    {
        QTest::addColumn<QList<QList<int>>>("existing");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("refusal");
        const QString overlap = "添加失败，与已有跳过区间重合";
        const QString order = "结束时间必须大于开始时间";
        // Bounds count as inclusive: {30,60} and a new 60..90 share second 60 and are refused,
        // while 61..90 passes.
        QTest::newRow("shared second") << QList<QList<int>>{{30, 60}} << 60 << 90 << overlap;
        QTest::newRow("encloses existing") << QList<QList<int>>{{60, 120}} << 10 << 300 << overlap;
        QTest::newRow("inside existing") << QList<QList<int>>{{60, 120}} << 70 << 80 << overlap;
        QTest::newRow("after") << QList<QList<int>>{{30, 60}} << 61 << 90 << QString();
        // An entry starting with 99999999 is the outro and takes no part in the overlap check, so
        // 10..20 passes.
        QTest::newRow("outro ignored") << QList<QList<int>>{{99999999, 90}} << 10 << 20 << QString();
        // With no sections only the order rule acts; the end must exceed the start strictly, so
        // 10..10 fails like 150..0.
        QTest::newRow("end not after start") << QList<QList<int>>{} << 150 << 0 << order;
        QTest::newRow("equal ends") << QList<QList<int>>{} << 10 << 10 << order;
    }
    void sections()
    {
        QFETCH(QList<QList<int>>, existing);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, refusal);
        QCOMPARE(VideoDetailController::sectionRefusal(existing, start, end), refusal);
    }
    void outro()
    {
        // Ordinary sections never block an outro; the refusal comes only when an outro entry is
        // already in the list.
        QCOMPARE(VideoDetailController::outroRefusal({{10, 20}}), QString());
        QCOMPARE(VideoDetailController::outroRefusal({{10, 20}, {99999999, 90}}), QStringLiteral("已存在片尾"));
    }

    void matchScore_data()
    {
        QTest::addColumn<bool>("sameName");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("director");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("score");
        // the page: year 2020, directors "甲,乙", 10 episodes
        QTest::newRow("same name alone") << true << "1999" << "丙" << 30 << 2;
        QTest::newRow("longer name, year and count") << false << "2020" << "丙" << 12 << 2;
        QTest::newRow("longer name, directors in other order") << false << "1999" << "乙,甲" << 8 << 2;
        QTest::newRow("longer name, one hit") << false << "2020" << "丙" << 13 << 1;
        QTest::newRow("one director absent") << false << "1999" << "" << 10 << 1;
        QTest::newRow("all") << true << "2020" << "甲,乙" << 10 << 5;
    }
    void matchScore()
    {
        QFETCH(bool, sameName);
        QFETCH(QString, year);
        QFETCH(QString, director);
        QFETCH(int, length);
        QFETCH(int, score);
        VideoDetailModel page = detail("名字", "");
        page.vodYear = "2020";
        page.vodDirector = "甲,乙";
        VideoDetailModel r = detail("名字2", "");
        r.vodYear = year;
        if (!director.isEmpty())
            r.vodDirector = director;
        QCOMPARE(VideoDetailController::matchScore(page, r, sameName, 10, length), score);
    }
    void matchDirectorsBothAbsent()
    {
        // No name bonus and counts of 0 against 50 leave the 2 to come from the fields both
        // details leave unset, the directors among them.
        QCOMPARE(VideoDetailController::matchScore(detail("a", ""), detail("a", ""), false, 0, 50), 2);
    }

    void webPlayUrl_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isMp4");
        // The rows show the slot chosen by the URL's ending, not its first mention, ignoring case:
        // an mp4 fills mp4Url and keeps m3u8Url, anything else, even without either ending,
        // replaces m3u8Url.
        QTest::newRow("m3u8") << "http://a/x.m3u8" << false;
        QTest::newRow("mp4") << "http://a/x.MP4" << true;
        QTest::newRow("m3u8 then mp4") << "http://a/m3u8/x.mp4" << true;
        QTest::newRow("mp4 then m3u8") << "http://a/mp4/x.m3u8" << false;
        QTest::newRow("neither") << "http://a/x" << false;
    }
    void webPlayUrl()
    {
        QFETCH(QString, value);
        QFETCH(bool, isMp4);
        SingleVideoModel e;
        e.url = e.m3u8Url = "orig";
        e.setWebPlayUrl(value);
        QCOMPARE(e.webPlayUrl(), value);
        QCOMPARE(e.mp4Url, isMp4 ? value : QString());
        QCOMPARE(e.m3u8Url, isMp4 ? QStringLiteral("orig") : value);
    }

    void openable_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        // Only http and https pass, in any case; file, other schemes, bare paths and javascript
        // are refused.
        QTest::newRow("http") << "http://127.0.0.1/a.m3u8" << true;
        QTest::newRow("https") << "HTTPS://host/a" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("other handler") << "smb://host/share" << false;
        QTest::newRow("relative") << "/tmp/a.m3u8" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void openable()
    {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        QCOMPARE(VideoDetailController::isOpenableUrl(url), ok);
    }
};

// A core application without a GUI is enough for these static helpers.
QTEST_GUILESS_MAIN(TestDetailLogic)
#include "test_detail_logic.moc"
