/*
 * Exercises the three key-value boxes that FStrorage exposes, using a fresh temporary documents
 * directory for each test function. init points FStrorage at that directory and registers a reader
 * for taskInfoType that accepts only JSON objects. cleanup unsets the directory again, so every
 * case starts with no box files. The cases cover an empty first run, persistence across a close,
 * positional reads, repeated rewrites, a rewrite that fails part way, and the error results for a
 * missing directory, a non-database file, an unregistered type and a rejected value.
 */
#include "storage/f_strorage.h"
#include "test_support.h"

#include <QFile>
#include <QtTest>

namespace {
// Builds a task whose three segments differ only by index, and only the middle one (i == 1) has a
// non-empty iv. The null keyUrl, the fractional progress and the nested array make a round trip
// keep nulls, floats and nested values, and currentTs is a copy of the first segment.
Json taskWithSegments()
{
    Json segments = Json::array();
    for (int i = 0; i < 3; ++i)
        segments.push_back({{"url", "http://127.0.0.1/seg" + std::to_string(i) + ".ts"},
                            {"iv", i == 1 ? "0x000102" : ""},
                            {"name", std::to_string(i) + ".ts"}});
    return {{"name", "第一集"}, {"url", "http://127.0.0.1/ep1"}, {"m3u8Url", "http://127.0.0.1/ep1.m3u8"},
            {"md5", "abc"}, {"keyUrl", nullptr}, {"progress", 0.5}, {"count", 3},
            {"tsList", segments}, {"currentTs", segments[0]}};
}
} // namespace

class KvBoxesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A new temporary directory per test function, so no box file from an earlier function is
        // visible.
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        FStrorage::setDirectory(m_docs->path());
        // The reader runs on values of this type when they are read back, and throwing makes that
        // read fail; the rejected row of failuresAreReported depends on this by storing an array.
        FStrorage::registerReader(FStrorage::taskInfoType, [](const Json &j) {
            if (!j.is_object())
                throw std::runtime_error("a task is a map");
            return j;
        });
    }
    void cleanup()
    {
        // The directory is unset before m_docs.reset() removes the folder, so no box is left
        // pointing at a deleted path.
        FStrorage::setDirectory({});
        m_docs.reset();
    }

    void firstRunBoxesAreEmpty()
    {
        // Every box must report length zero and an empty value list while its file does not exist
        // yet, and reading position 0 must fail rather than return a value.
        for (KeyValueBox *box : {&FStrorage::videoWaitBox(), &FStrorage::videoLoadBox(), &FStrorage::allLoadBox()}) {
            const auto length = box->length();
            QVERIFY2(length.ok(), qPrintable(length.error));
            QCOMPARE(*length.value, 0);
            QVERIFY(box->values().value->empty());
            QVERIFY(!box->valueAt(0).ok());
        }
    }

    void taskWithSegmentsRoundTripsAcrossRuns()
    {
        const Json task = taskWithSegments();
        QVERIFY(FStrorage::videoWaitBox().rewrite({task, task}, FStrorage::taskInfoType).ok());
        FStrorage::videoWaitBox().close(); // the next run opens the file again
        // Position 1 is the second of the two identical copies just written.
        const auto back = FStrorage::videoWaitBox().valueAt(1);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.value->dump(), task.dump()); // key order, float and null kept
        // The video wait box keeps its data in vwb.box inside the chosen directory.
        QVERIFY(QFile::exists(m_docs->path() + "/vwb.box"));
    }

    void positions_data()
    {
        // end is passed to valuesUpTo. With a, b and c stored, 2 yields a and b, and 9, past the
        // last position, yields all three rather than an error.
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("first two") << 2 << QStringList{"a", "b"};
        QTest::newRow("beyond the end") << 9 << QStringList{"a", "b", "c"};
    }
    void positions()
    {
        QFETCH(int, end);
        QFETCH(QStringList, expected);
        KeyValueBox &box = FStrorage::videoLoadBox();
        // add appends one value and addAll appends several in order, which puts a, b and c at
        // positions 0, 1 and 2.
        QVERIFY(box.add(Json("a")).ok());
        QVERIFY(box.addAll({Json("b"), Json("c")}).ok());
        QStringList got;
        const auto values = box.valuesUpTo(end);
        QVERIFY(values.ok());
        for (const Json &v : *values.value)
            got << QString::fromStdString(v.get<std::string>());
        QCOMPARE(got, expected);
        QCOMPARE(box.valueAt(2).value->get<std::string>(), std::string("c"));
        // clear must bring the length back to 0.
        QVERIFY(box.clear().ok());
        QCOMPARE(*box.length().value, 0);
    }

    void downloadMapSitsAtPositionZero()
    {
        const Json map = {{"http://127.0.0.1/a.m3u8", "第一集"}, {"http://127.0.0.1/b.m3u8", ""}};
        // Rewriting twice with the same single map replaces the content instead of appending to
        // it, so one value remains, at position 0.
        QVERIFY(FStrorage::allLoadBox().rewrite({map}).ok());
        QVERIFY(FStrorage::allLoadBox().rewrite({map}).ok());
        QCOMPARE(*FStrorage::allLoadBox().length().value, 1);
        QCOMPARE(*FStrorage::allLoadBox().valueAt(0).value, map);
    }

    void interruptedRewriteKeepsOldContent()
    {
        KeyValueBox &box = FStrorage::videoWaitBox();
        const Json task = taskWithSegments();
        QVERIFY(box.rewrite({task}, FStrorage::taskInfoType).ok());
        // The second value cannot be written (invalid UTF-8): the write stops after "clear"
        // and the first new value.
        const Json broken = {{"name", std::string("\xff\xfe")}};
        // The first new value is valid and the second is not, so this rewrite fails after it has
        // started.
        const BoxStatus status = box.rewrite({Json{{"name", "new"}}, broken}, FStrorage::taskInfoType);
        QVERIFY(!status.ok());
        // Reopening reads what was committed to the file. Only the original task is there, so the
        // partly done rewrite left no trace.
        box.close();
        const auto values = box.values();
        QVERIFY(values.ok());
        QCOMPARE(values.value->size(), size_t(1));
        QCOMPARE(values.value->front(), task);
    }

    void failuresAreReported_data()
    {
        // Each row causes one failure before values() is called, and every row must yield a non-ok
        // result with a non-empty error text.
        QTest::addColumn<QString>("setup");
        QTest::newRow("directory not set") << "nodir";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("type without reader") << "unknown type";
        QTest::newRow("reader rejects the value") << "rejected";
    }
    void failuresAreReported()
    {
        QFETCH(QString, setup);
        KeyValueBox &box = FStrorage::videoLoadBox();
        const QString path = m_docs->path() + "/vlb.box";
        // Written over vlb.box in the garbage row so that opening the file as a database fails.
        const QByteArray garbage("this is not an SQLite file, at all, not even close to it......");
        if (setup == "nodir") {
            FStrorage::setDirectory({});
        } else if (setup == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        } else if (setup == "unknown type") {
            // Storing under a type name that has no registered reader succeeds. The failure only
            // shows when values() reads it back.
            QVERIFY(box.add(Json::object(), "NoSuchType").ok());
        } else {
            // An array stored under taskInfoType is accepted on write, but the reader registered
            // in init throws on it during values().
            QVERIFY(box.add(Json::array(), FStrorage::taskInfoType).ok());
        }
        const auto values = box.values();
        QVERIFY(!values.ok());
        QVERIFY(!values.error.isEmpty());
        if (setup == "garbage") {
            // A rewrite on the corrupt file must fail as well, not replace the file.
            QVERIFY(!box.rewrite({Json("x")}).ok());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), garbage); // never overwritten
        }
    }

private:
    // Owns the temporary directory of the current test function and is reset in cleanup.
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
};

QTEST_GUILESS_MAIN(KvBoxesTest)
#include "kv_boxes.moc"
