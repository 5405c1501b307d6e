// The source list: order after add, move and delete; JSON forms.
#include "base/toast.h"
#include "storage/error_log.h"
#include "storage/video_host_source.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Sources = QList<VideoHostSourceRealm>;

VideoHostSourceRealm source(const QString &name, std::optional<qint64> index)
{
    // The api is built from the name, and the index may be a number, -1 or absent.
    VideoHostSourceRealm s(QStringLiteral("https://%1.invalid/api").arg(name), name);
    s.index = index;
    return s;
}

QStringList names(const Sources &list)
{
    QStringList out;
    for (const auto &s : list)
        out << s.name + QLatin1Char(':') + (s.index ? QString::number(*s.index) : QStringLiteral("null"));
    return out;
}

// Keys are collected in iteration order, so the comparisons in jsonForms also check the order of
// the fields.
QStringList keys(const Json &j)
{
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

// Stores a, b, c, d with indexes 0..3.
void seed(int count)
{
    // The store is local to this helper, so it closes before the calling test opens its own. A
    // failing QVERIFY here returns only from this helper.
    RealmVideoHostSource store;
    Sources list;
    for (int i = 0; i < count; ++i)
        list << source(QString(QChar('a' + i)), i);
    QVERIFY(store.addList(list).ok());
}

Sources readAll()
{
    // A fresh store is opened on each call, so the result reflects what is in the file.
    RealmVideoHostSource store;
    auto all = store.getAll();
    return all.value;
}
} // namespace

class StoreSourcesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both -1 and a missing index count as unnumbered, and they are numbered 0, 1, 2 in the order
    // they were added. The repeated read shows the numbers stay the same across opens.
    void numbersUnnumberedInStoredOrder()
    {
        TestSupport::TempDocuments docs;
        {
            RealmVideoHostSource store;
            QVERIFY(store.addList({source("c", -1), source("a", std::nullopt), source("b", -1)}).ok());
        }
        QCOMPARE(names(readAll()), (QStringList{"c:0", "a:1", "b:2"}));
        QCOMPARE(names(readAll()), (QStringList{"c:0", "a:1", "b:2"}));
    }

    // In "0 to 2", a is taken out and reinserted at position 2, giving b, c, a, d, which is then
    // renumbered 0–3. With four entries the valid positions are 0–3, so 4 and -1 are rejected and
    // the list stays unchanged.
    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("0 to 2") << 0 << 2 << true << QStringList{"b:0", "c:1", "a:2", "d:3"};
        QTest::newRow("3 to 1") << 3 << 1 << true << QStringList{"a:0", "d:1", "b:2", "c:3"};
        QTest::newRow("same") << 2 << 2 << true << QStringList{"a:0", "b:1", "c:2", "d:3"};
        QTest::newRow("to out of range") << 1 << 4 << false << QStringList{"a:0", "b:1", "c:2", "d:3"};
        QTest::newRow("from negative") << -1 << 0 << false << QStringList{"a:0", "b:1", "c:2", "d:3"};
    }

    // An invalid move returns a failed result with exactly one toast of fixed text. It writes no
    // error-log entry even though logging is on.
    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, valid);
        QFETCH(QStringList, expected);
        TestSupport::TempDocuments docs;
        seed(4);
        // Logging is on only around the move, so the final log check covers moveSource alone.
        ErrorLogSwitch::set(true);
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        {
            RealmVideoHostSource store;
            QCOMPARE(store.moveSource(from, to).ok(), valid);
        }
        ErrorLogSwitch::set(false);
        QCOMPARE(names(readAll()), expected);
        QCOMPARE(toasts.size(), valid ? 0 : 1);
        if (!valid)
            QCOMPARE(toasts.first().first().toString(), QStringLiteral("移动失败：无效的索引"));
        RealmErrorLog log;
        QVERIFY(log.getLogs().value.isEmpty());
    }

    // Moves work on list positions, not stored index values: c at position 2 with index 9 moves to
    // the front, and the list is renumbered without gaps as c:0, a:1, b:2.
    void moveRenumbersGaps()
    {
        TestSupport::TempDocuments docs;
        {
            RealmVideoHostSource store;
            QVERIFY(store.addList({source("a", 0), source("b", 5), source("c", 9)}).ok());
            QVERIFY(store.moveSource(2, 0).ok());
        }
        QCOMPARE(names(readAll()), (QStringList{"c:0", "a:1", "b:2"}));
    }

    // n with index 0 goes in front and shifts a and b to 1 and 2, while z with index 3 lands after
    // them at the end.
    void addSingleAtFront()
    {
        TestSupport::TempDocuments docs;
        seed(2);
        {
            RealmVideoHostSource store;
            QVERIFY(store.addSingle(source("n", 0)).ok());
            QVERIFY(store.addSingle(source("z", 3)).ok());
        }
        QCOMPARE(names(readAll()), (QStringList{"n:0", "a:1", "b:2", "z:3"}));
    }

    void deleteClosesGap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("callerIndex");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("middle") << "b" << QVariant(1) << QStringList{"a:0", "c:1"};
        // The caller's copy may carry a stale or missing index: the stored record counts.
        QTest::newRow("stale index") << "b" << QVariant(7) << QStringList{"a:0", "c:1"};
        // The survivors are renumbered from 0 after the removal. Deleting a source that is not
        // stored still succeeds and changes nothing.
        QTest::newRow("null index") << "a" << QVariant() << QStringList{"b:0", "c:1"};
        QTest::newRow("not stored") << "x" << QVariant(0) << QStringList{"a:0", "b:1", "c:2"};
    }

    void deleteClosesGap()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, callerIndex);
        QFETCH(QStringList, expected);
        TestSupport::TempDocuments docs;
        seed(3);
        VideoHostSourceRealm gone = source(name, 0);
        // The row's QVariant sets the caller's index, including the null case, so only the
        // caller's copy differs between rows.
        gone.setIndexValue(callerIndex);
        {
            RealmVideoHostSource store;
            QVERIFY(store.deleteSource(gone).ok());
        }
        QCOMPARE(names(readAll()), expected);
    }

    void updateHost()
    {
        TestSupport::TempDocuments docs;
        seed(2);
        // The test starts from the stored record, so identity fields match what is in the file.
        VideoHostSourceRealm changed = readAll().at(1);
        changed.name = QStringLiteral("renamed");
        changed.displayClassList = {QStringLiteral("电影"), QStringLiteral("剧集")};
        changed.isLock = true;
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        {
            RealmVideoHostSource store;
            QVERIFY(store.updateHost(changed).ok());
            // Updating a source that is not stored returns ok, adds no row (the size stays 2) and
            // raises no toast.
            QVERIFY(store.updateHost(source("unknown", 0)).ok());
        }
        QCOMPARE(readAll().at(1), changed);
        QCOMPARE(readAll().size(), 2);
        QCOMPARE(toasts.size(), 0);
    }

    // toJson writes 13 keys in a fixed order. toExportJson leaves out code and index, so reading
    // an export back gives an empty code and index -1, while the full form survives dump and parse
    // unchanged.
    void jsonForms()
    {
        VideoHostSourceRealm s = source("s", 3);
        s.instance = QStringLiteral("demo");
        s.code = QStringLiteral("var demo = {}");
        s.blockClassList = {QStringLiteral("x")};
        const Json full = VideoHostSource::toJson(s);
        QCOMPARE(keys(full), (QStringList{"api", "name", "instance", "webSite", "remark", "code", "index", "noHistory",
                                          "userAgent", "displayClassList", "blockClassList", "isLock", "uiType"}));
        const Json exported = VideoHostSource::toExportJson(s);
        QCOMPARE(keys(exported), (QStringList{"api", "name", "instance", "webSite", "remark", "noHistory", "userAgent",
                                              "displayClassList", "blockClassList", "isLock", "uiType"}));
        const auto back = VideoHostSource::fromJson(Json::parse(full.dump()));
        QVERIFY(back.ok());
        QCOMPARE(*back, s);
        const auto fromExport = VideoHostSource::fromJson(exported);
        QVERIFY(fromExport.ok());
        QCOMPARE(fromExport->code, QString());
        QCOMPARE(fromExport->index, std::optional<qint64>(-1));
    }

    // A missing noHistory reads as true, and null values count as missing. A value of the wrong
    // type, a list element that is not text, or a top level that is not an object makes the read
    // fail.
    void fromJsonReader_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("noHistory");
        QTest::newRow("no noHistory") << "{\"api\":\"a\",\"name\":\"n\"}" << true << true;
        QTest::newRow("noHistory false") << "{\"api\":\"a\",\"noHistory\":false}" << true << false;
        QTest::newRow("nulls") << "{\"api\":null,\"index\":null,\"displayClassList\":null}" << true << true;
        QTest::newRow("number for text") << "{\"api\":5}" << false << false;
        QTest::newRow("text for index") << "{\"index\":\"1\"}" << false << false;
        QTest::newRow("text for bool") << "{\"isLock\":\"true\"}" << false << false;
        QTest::newRow("list with number") << "{\"blockClassList\":[\"a\",1]}" << false << false;
        QTest::newRow("text for list") << "{\"blockClassList\":\"a\"}" << false << false;
        QTest::newRow("not a map") << "[1]" << false << false;
    }

    void fromJsonReader()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(bool, noHistory);
        const auto read = VideoHostSource::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(read.ok(), ok);
        if (ok)
            QCOMPARE(read->noHistory, noHistory);
        else
            QVERIFY(!read.error.isEmpty());
    }

    // A null input yields a copy of the first built-in source, so changing the result leaves
    // defaulList unchanged. That built-in has noHistory false, unlike the true that a missing key
    // gives.
    void fromNullIsACopy()
    {
        auto read = VideoHostSource::fromJson(Json(nullptr));
        QVERIFY(read.ok());
        QCOMPARE(*read, VideoHostSource::defaulList().first());
        read->name = QStringLiteral("changed");
        QVERIFY(VideoHostSource::defaulList().first().name != QStringLiteral("changed"));
        QVERIFY(!VideoHostSource::defaulList().first().noHistory);
    }

    // Text that holds a JSON list is parsed as a list, while text that is not JSON and a bare
    // number read as an empty list. Text holding an object or a number, a plain object, or one bad
    // element makes the whole read fail.
    void listReader_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::newRow("null") << "null" << true << 0;
        QTest::newRow("list") << "[{\"api\":\"a\"},{\"api\":\"b\"}]" << true << 2;
        QTest::newRow("text of list") << "\"[{\\\"api\\\":\\\"a\\\"}]\"" << true << 1;
        QTest::newRow("text []") << "\"[]\"" << true << 0;
        QTest::newRow("text not json") << "\"nope\"" << true << 0;
        QTest::newRow("number") << "5" << true << 0;
        QTest::newRow("text of object") << "\"{\\\"api\\\":\\\"a\\\"}\"" << false << 0;
        QTest::newRow("text of number") << "\"5\"" << false << 0;
        QTest::newRow("map") << "{\"api\":\"a\"}" << false << 0;
        QTest::newRow("bad element") << "[{\"api\":1}]" << false << 0;
    }

    void listReader()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(int, count);
        const auto read = VideoHostSource::listFromJson(Json::parse(json.toStdString()));
        QCOMPARE(read.ok(), ok);
        if (ok)
            QCOMPARE(read->size(), count);
    }

    // There are six built-ins, each with an https api on a distinct .invalid host, a fixed path
    // ending, index -1 and no script.
    void builtins()
    {
        const auto &list = VideoHostSource::defaulList();
        QCOMPARE(list.size(), 6);
        const QStringList endings{"/api.php/provide/vod/", "/api.php/provide/vod/", "/inc/apijson.php",
                                  "/api.php/provide/vod", "/api.php/provide/vod", "/api.php/provide/vod"};
        QSet<QString> hosts;
        for (int i = 0; i < 6; ++i) {
            const QUrl url(list[i].api);
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY(url.host().endsWith(QStringLiteral(".invalid")));
            QVERIFY(list[i].api.endsWith(endings[i]));
            QCOMPARE(list[i].index, std::optional<qint64>(-1));
            QVERIFY(!list[i].isScript());
            hosts.insert(url.host());
        }
        QCOMPARE(hosts.size(), 6);
    }
};

QTEST_MAIN(StoreSourcesTest)
#include "store_sources.moc"
