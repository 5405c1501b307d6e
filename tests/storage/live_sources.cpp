/*
 * Checks the live-source list kept by RealmLiveSource, with its own temporary documents directory
 * for each test function. The cases show that addList replaces the whole stored list instead of
 * appending. A failed addList keeps the previous list and requests a toast. A source imported from
 * a file keeps its content with an empty url, and LiveSource::defaultList holds two built-in
 * sources.
 */
#include "base/config.h"
#include "base/toast.h"
#include "storage/live_source.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QtTest>

using Names = QStringList;

namespace {
// Makes one source per name, with fixed class lists and a user agent and url built from the name.
// A source read back can then be compared field by field with a freshly built one.
QList<LiveSourceRealm> named(const Names &names)
{
    QList<LiveSourceRealm> out;
    for (const QString &n : names) {
        LiveSourceRealm s(QString(), n, "http://127.0.0.1/" + n + ".m3u");
        s.displayClassList = {"央视", "卫视"};
        s.blockClassList = {"购物"};
        s.userAgent = "UA/" + n;
        out << s;
    }
    return out;
}

Names namesOf(const QList<LiveSourceRealm> &list)
{
    Names out;
    for (const auto &s : list)
        out << s.name;
    return out;
}
} // namespace

class LiveSourcesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_docs = std::make_unique<TestSupport::TempDocuments>(); }
    void cleanup() { m_docs.reset(); }

    void replaceWhole_data()
    {
        QTest::addColumn<Names>("before");
        QTest::addColumn<Names>("after");
        QTest::newRow("fresh store") << Names{} << Names{};
        // Writing A and B over an earlier C, D, E must leave exactly A and B, in that order.
        QTest::newRow("A, B after C, D, E") << Names{"C", "D", "E"} << Names{"A", "B"};
        QTest::newRow("empty list empties") << Names{"C"} << Names{};
    }
    void replaceWhole()
    {
        QFETCH(Names, before);
        QFETCH(Names, after);
        // A fresh store has nothing to replace, so the first addList only runs when there is a
        // before list.
        if (!before.isEmpty())
            QVERIFY(RealmLiveSource().addList(named(before)).ok());
        QVERIFY(RealmLiveSource().addList(named(after)).ok());
        const auto all = RealmLiveSource().getAll();
        QVERIFY(all.ok());
        QCOMPARE(namesOf(all.value), after);
        if (!after.isEmpty())
            QCOMPARE(all.value.first(), named(after).first()); // every field, lists in order
    }

    void importedFileKeepsItsContent()
    {
        const QString content = "#EXTM3U\n#EXTINF:-1 group-title=\"央视\",CCTV-1\nhttp://127.0.0.1/1.m3u8\n";
        QVERIFY(RealmLiveSource().addList({LiveSourceRealm(content, "本地", QString())}).ok());
        const auto back = RealmLiveSource().getAll().value.first();
        QCOMPARE(back.content, content);
        QVERIFY(back.url.isEmpty());
    }

    void failedRewriteKeepsTheOldList()
    {
        QVERIFY(RealmLiveSource().addList(named({"C", "D"})).ok());
        {
            // A trigger added straight to the source file aborts any insert of a source named
            // boom. The next addList then fails part way through its list.
            SQLite::Database db(Config::createRealmPath("LiveSource").toStdString(), SQLite::OPEN_READWRITE);
            db.exec("CREATE TRIGGER boom BEFORE INSERT ON LiveSourceRealm WHEN NEW.name = 'boom' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        QVERIFY(!RealmLiveSource().addList(named({"A", "boom", "B"})).ok());
        // QTRY_COMPARE retries until the count matches or a timeout passes, so a toast delivered
        // through the event loop is still counted.
        QTRY_COMPARE(toasts.count(), 1);
        QVERIFY(toasts.at(0).at(0).toString().startsWith("添加直播源列表失败"));
        // C and D are still the whole list, so the failed addList changed nothing that was stored.
        QCOMPARE(namesOf(RealmLiveSource().getAll().value), Names({"C", "D"}));
    }

    void builtInSources()
    {
        const auto &list = LiveSource::defaultList();
        // The built-in list has exactly two entries, each of which must have a name and no
        // content.
        QCOMPARE(list.size(), 2);
        for (const auto &s : list) {
            QVERIFY(s.content.isEmpty());
            QVERIFY(!s.name.isEmpty());
            QVERIFY(s.url.endsWith(".m3u"));
            QCOMPARE(s.url.count("https://"), 2); // a mirror followed by the list's full address
        }
    }

private:
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
};

QTEST_GUILESS_MAIN(LiveSourcesTest)
#include "live_sources.moc"
