/*
 * Covers the stores that remember playback per title. These are the text form of skip sections,
 * the play-progress store with its 200-key cap and WAL journal, the play-index store with its cap,
 * and the time-section store. Each test function gets a fresh documents directory and a spy on
 * toast requests, so the toast counts start at zero. progressKeys reads the progress table
 * directly to check which keys the store kept.
 */
#include "base/config.h"
#include "base/toast.h"
#include "storage/play_index.h"
#include "storage/play_progress.h"
#include "storage/skip_sections.h"
#include "storage/skip_time_section.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QtTest>

using Sections = QList<QList<int>>;

namespace {
QStringList progressKeys()
{
    SQLite::Database db(Config::createRealmPath("VideoPlayProgress").toStdString());
    QStringList keys;
    // Ordering by id shows rows in the order they were first inserted, which is what pruning
    // removes from.
    SQLite::Statement st(db, "SELECT videoName FROM VideoPlayProgress ORDER BY id");
    while (st.executeStep())
        keys << QString::fromStdString(st.getColumn(0).getString());
    return keys;
}
} // namespace

class PlayMemoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        m_toasts = std::make_unique<QSignalSpy>(Toast::instance(), &Toast::toastRequested);
    }
    void cleanup()
    {
        // The progress store is a long-lived instance that stays open, so it is shut down before
        // its directory is deleted.
        RealmVideoPlayProgress::shutdown();
        m_toasts.reset();
        m_docs.reset();
    }

    void sectionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Sections>("sections");
        QTest::addColumn<bool>("writesBack"); // toText(sections) == text
        // Each section is two numbers joined by # and ended by =. In rows marked false the text
        // still parses, but toText on the result would give a different string.
        QTest::newRow("section and outro") << "30#95=99999999#120=" << Sections{{30, 95}, {99999999, 120}} << true;
        QTest::newRow("none") << "" << Sections{} << true;
        QTest::newRow("one") << "0#10=" << Sections{{0, 10}} << true;
        // A final piece without = is still read as a section.
        QTest::newRow("last piece without =") << "1#2=3#4" << Sections{{1, 2}, {3, 4}} << false;
        // Pieces with one or three numbers are dropped, as are pieces with a non-numeric or
        // blank-padded number, an empty number or a value too large. The well-formed pieces around
        // them are kept.
        QTest::newRow("one part skipped") << "5=1#2=" << Sections{{1, 2}} << false;
        QTest::newRow("three parts skipped") << "1#2#3=4#5=" << Sections{{4, 5}} << false;
        QTest::newRow("non-numeric skipped") << "a#2=3#4=" << Sections{{3, 4}} << false;
        QTest::newRow("blank skipped") << " 1#2=3#4=" << Sections{{3, 4}} << false;
        QTest::newRow("empty number skipped") << "#2=3#=7#8=" << Sections{{7, 8}} << false;
        // 99999999999 is beyond the 32-bit int range, so that piece is skipped.
        QTest::newRow("too large skipped") << "99999999999#1=2#3=" << Sections{{2, 3}} << false;
    }
    void sectionText()
    {
        QFETCH(QString, text);
        QFETCH(Sections, sections);
        QFETCH(bool, writesBack);
        QCOMPARE(SkipSections::fromText(text), sections);
        if (writesBack)
            QCOMPARE(SkipSections::toText(sections), text);
    }

    void longerSectionIsWrittenButNotReadBack()
    {
        // toText writes every number of a longer list, but fromText drops a three-number piece, so
        // that section is lost on the way back.
        QCOMPARE(SkipSections::toText({{1, 2, 3}, {4, 5}}), QString("1#2#3=4#5="));
        QCOMPARE(SkipSections::fromText("1#2#3=4#5="), Sections({{4, 5}}));
    }

    void positionCapDropsOldest()
    {
        RealmVideoPlayProgress &store = RealmVideoPlayProgress::instance();
        // 200 distinct keys fill the store to its cap, and nothing is removed yet.
        for (int i = 0; i < 200; ++i)
            QVERIFY(store.addProgress(QString("ep%1").arg(i), i).ok());
        QCOMPARE(progressKeys().size(), 200);
        // Re-saving a key only updates it: nothing is deleted, and it becomes the newest.
        QVERIFY(store.addProgress("ep0", 777).ok());
        QCOMPARE(progressKeys().size(), 200);
        QCOMPARE(store.getProgress("ep0").value->playSeconds, 777);
        // The 201st key drops the oldest, which is now ep1.
        QVERIFY(store.addProgress("ep200", 1).ok());
        const QStringList keys = progressKeys();
        QCOMPARE(keys.size(), 200);
        QVERIFY(!keys.contains("ep1"));
        QVERIFY(keys.contains("ep0"));
        QVERIFY(keys.contains("ep200"));
        // Pruning is silent, with no toast requested.
        QCOMPARE(m_toasts->count(), 0);
    }

    void positionsStayOpenInWal()
    {
        RealmVideoPlayProgress &store = RealmVideoPlayProgress::instance();
        // A key with both kinds of quote is stored as it is. Saving it twice leaves one row
        // holding the later value.
        QVERIFY(store.addProgress("a'b \"quoted\"", 10).ok());
        QVERIFY(store.addProgress("a'b \"quoted\"", 42).ok());
        // The store is still open after writing, and a second connection reads the same file and
        // finds it in WAL journal mode.
        QVERIFY(store.isOpen());
        QCOMPARE(progressKeys(), QStringList{"a'b \"quoted\""});
        QCOMPARE(store.getProgress("a'b \"quoted\"").value->playSeconds, 42);
        // A missing key is a successful lookup with no value, not an error.
        QVERIFY(!store.getProgress("missing").value.has_value());
        SQLite::Database db(Config::createRealmPath("VideoPlayProgress").toStdString());
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA journal_mode").getString()), QString("wal"));
    }

    void playIndexUpdatesAndMovesNewest()
    {
        // A new store object is used for each call, so the entries must persist in the file across
        // instances.
        for (int i = 0; i < 100; ++i) {
            RealmVideoPlayIndex store;
            QVERIFY(store.addIndex(QString("v%1").arg(i), "第1集", 0).ok());
        }
        {
            RealmVideoPlayIndex store;
            // Updating v0 makes it the newest, and v100, the 101st key, then pushes out the
            // oldest, which is now v1.
            QVERIFY(store.addIndex("v0", "第5集", 2).ok());
            QVERIFY(store.addIndex("v100", "第1集", 1).ok());
        }
        RealmVideoPlayIndex store;
        const auto v0 = store.getIndex("v0");
        QVERIFY(v0.ok() && v0.value);
        QCOMPARE(v0.value->epsiodeName, QString("第5集"));
        QCOMPARE(v0.value->sourceIndex, 2);
        QVERIFY(!store.getIndex("v1").value.has_value()); // pruned: it was the oldest
        QVERIFY(store.getIndex("v100").value.has_value());
    }

    void sectionStore()
    {
        {
            RealmVideoTimeSection store;
            // An unknown title gives an ok status and an empty section list.
            QVERIFY(store.getSection("unknown").ok());
            QVERIFY(store.getSection("unknown").value.isEmpty());
            QVERIFY(store.addSection("片名", {{30, 95}, {99999999, 120}}).ok());
        }
        RealmVideoTimeSection store;
        QCOMPARE(store.getSection("片名").value, Sections({{30, 95}, {99999999, 120}}));
        // Saving an empty list keeps the title as an entry. After 60 newer titles, 61 entries
        // would exist and this one, the oldest, is pruned.
        QVERIFY(store.addSection("片名", {}).ok());
        QVERIFY(store.getSection("片名").value.isEmpty());
        for (int i = 0; i < 60; ++i)
            QVERIFY(store.addSection(QString("s%1").arg(i), {{1, 2}}).ok());
        QVERIFY(store.getSection("片名").value.isEmpty()); // pruned, the 61st entry was the oldest
        QCOMPARE(store.getSection("s59").value, Sections({{1, 2}}));
        QCOMPARE(m_toasts->count(), 0);
    }

    void failuresAreShown()
    {
        // A file that is not a database: the lookup fails with its own message.
        QFile f(Config::createRealmPath("VideoTimeSection"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of x replace the section file before the store opens it.
        f.write(QByteArray(4096, 'x'));
        f.close();
        RealmVideoTimeSection store;
        QVERIFY(!store.getSection("x").ok());
        // Each failure requests its own toast, with one prefix for a failed getSection and another
        // for a failed addSection.
        QTRY_COMPARE(m_toasts->count(), 1);
        QVERIFY(m_toasts->at(0).at(0).toString().startsWith("获取跳过片段失败"));
        QVERIFY(!store.addSection("x", {{1, 2}}).ok());
        QTRY_COMPARE(m_toasts->count(), 2);
        QVERIFY(m_toasts->at(1).at(0).toString().startsWith("记录跳过片段失败"));
    }

private:
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    // Created in init, so it counts only the toasts of the current test function.
    std::unique_ptr<QSignalSpy> m_toasts;
};

QTEST_GUILESS_MAIN(PlayMemoryTest)
#include "mem_play_memory.moc"
