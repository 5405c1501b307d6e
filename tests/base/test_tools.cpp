/*
 * Table-driven tests for shared helpers: loose JSON decoding, conversion of Json to int, bool and
 * string, duration formatting, load-state transitions, class-name blocking read through the
 * settings seam, realm path creation, AES, file moving, id generation, a debouncing timer and
 * color helpers. Most checks pair a _data slot, which adds named rows, with a slot of the same
 * name that fetches one row per run and compares the helper's result with the expected column.
 * isBanClass swaps the SettingsSeam provider for each row and clears it afterwards, and the file
 * tests work inside temporary directories.
 */
#include "base/config.h"
#include "base/f_getx_controller.h"
#include "base/settings_seam.h"
#include "base/tools.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

// Declaring Json as a metatype is what lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Json)

class TestTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void safeJsonDecode_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        const Json def = Json::object();
        // Per the rows, null, a non-string array or a number yields the empty object; a string is
        // parsed, and a string that decodes to another string is parsed again ("double encoded
        // map" ends as {"a":2}); text that doesn't parse falls back to the default.
        QTest::newRow("null gives default") << Json(nullptr) << def;
        QTest::newRow("map unchanged") << Json{{"a", 1}} << Json{{"a", 1}};
        QTest::newRow("text map") << Json("{\"a\":1}") << Json{{"a", 1}};
        QTest::newRow("double encoded map") << Json("\"{\\\"a\\\":2}\"") << Json{{"a", 2}};
        QTest::newRow("array text") << Json("[1,2]") << Json::array({1, 2});
        QTest::newRow("not json") << Json("abc{") << def;
        QTest::newRow("list value") << Json::array({1}) << def;
        QTest::newRow("number text") << Json("12") << Json(12);
        QTest::newRow("number value") << Json(3) << def;
    }
    void safeJsonDecode()
    {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // Compares dumps rather than Json values so a failing row prints readable text.
        QCOMPARE(::safeJsonDecode(input).dump(), expected.dump());
    }

    void toIntX_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<qlonglong>("expected");
        // Fractional numbers truncate toward zero (3.9 gives 3, -3.9 gives -3), while text must be
        // a whole integer with an optional sign: "4.2" and " 4" give 0 rather than a partial
        // parse.
        QTest::newRow("3.9") << Json(3.9) << 3LL;
        QTest::newRow("-3.9") << Json(-3.9) << -3LL;
        QTest::newRow("text 42") << Json("42") << 42LL;
        QTest::newRow("text -7") << Json("-7") << -7LL;
        QTest::newRow("text +5") << Json("+5") << 5LL;
        QTest::newRow("text 4.2") << Json("4.2") << 0LL;
        QTest::newRow("text 1.5") << Json("1.5") << 0LL;
        QTest::newRow("true") << Json(true) << 1LL;
        QTest::newRow("false") << Json(false) << 0LL;
        QTest::newRow("null") << Json(nullptr) << 0LL;
        QTest::newRow("list") << Json::array({1}) << 0LL;
        QTest::newRow("spaces") << Json(" 4") << 0LL;
    }
    void toIntX()
    {
        QFETCH(Json, input);
        QFETCH(qlonglong, expected);
        QCOMPARE(::toIntX(input), expected);
    }

    void toBoolX_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<bool>("expected");
        // Text is matched against fixed words, so "1" is true but "2" is false, whereas a number
        // is true only when positive: 0.5 is true, -1 is false.
        QTest::newRow("ON") << Json("ON") << true;
        QTest::newRow("yes") << Json("yes") << true;
        QTest::newRow("1") << Json("1") << true;
        QTest::newRow("2 text") << Json("2") << false;
        QTest::newRow("0.5") << Json(0.5) << true;
        QTest::newRow("-1") << Json(-1) << false;
        QTest::newRow("true") << Json(true) << true;
        QTest::newRow("null") << Json(nullptr) << false;
    }
    void toBoolX()
    {
        QFETCH(Json, input);
        QFETCH(bool, expected);
        QCOMPARE(::toBoolX(input), expected);
    }

    void toStringX_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");
        // A double keeps its decimal point ("1.0", not "1"), while null and an object both give an
        // empty QString.
        QTest::newRow("1.0") << Json(1.0) << QStringLiteral("1.0");
        QTest::newRow("int") << Json(7) << QStringLiteral("7");
        QTest::newRow("null") << Json(nullptr) << QString();
        QTest::newRow("bool") << Json(false) << QStringLiteral("false");
        QTest::newRow("text") << Json("视频") << QStringLiteral("视频");
        QTest::newRow("map") << Json::object() << QString();
    }
    void toStringX()
    {
        QFETCH(Json, input);
        QFETCH(QString, expected);
        QCOMPARE(::toStringX(input), expected);
    }

    void convertMap()
    {
        const Json out = ::convertMap(Json{{"a", nullptr}, {"b", 2}, {"c", "x"}});
        // Each value becomes its string form, with null turned into the text "null"; a non-object
        // input throws std::invalid_argument.
        QCOMPARE(out.dump(), std::string(R"({"a":"null","b":"2","c":"x"})"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ::convertMap(Json(nullptr)));
    }

    void toStringShort_data()
    {
        QTest::addColumn<qlonglong>("micros");
        QTest::addColumn<QString>("expected");
        // Input is in microseconds: 65000000 is 65 s and shows as "01:05", 59.9 s truncates to
        // "00:59"; hours appear only from one hour up, unpadded, and don't wrap at 24 (90000000000
        // is 25 h, shown as "25:00:00").
        QTest::newRow("0") << 0LL << QStringLiteral("00:00");
        QTest::newRow("59.9s") << 59900000LL << QStringLiteral("00:59");
        QTest::newRow("65s") << 65000000LL << QStringLiteral("01:05");
        QTest::newRow("1h5s") << 3605000000LL << QStringLiteral("1:00:05");
        QTest::newRow("25h") << 90000000000LL << QStringLiteral("25:00:00");
    }
    void toStringShort()
    {
        QFETCH(qlonglong, micros);
        QFETCH(QString, expected);
        QCOMPARE(ExStr::toStringShort(micros), expected);
    }

    void loadStateChange_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        // An empty list gives 3 from any state; a null value keeps 1 and 3 but turns 0 into 2; any
        // non-empty value gives 1.
        QTest::newRow("empty list while success") << 1 << QVariant(QVariantList{}) << 3;
        QTest::newRow("null while success") << 1 << QVariant() << 1;
        QTest::newRow("null while loading") << 0 << QVariant() << 2;
        QTest::newRow("null while empty") << 3 << QVariant() << 3;
        QTest::newRow("text") << 0 << QVariant(QStringLiteral("x")) << 1;
        QTest::newRow("list") << 2 << QVariant(QVariantList{1}) << 1;
    }
    void loadStateChange()
    {
        QFETCH(int, current);
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        QCOMPARE(LoadStateExtensions::change(current, value), expected);
    }

    void isBanClass_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("banned");
        // Default words come from a default-built BaseSettings, so these rows follow whatever
        // default that type carries.
        const QString def = BaseSettings{}.ignoreClass;
        QTest::newRow("blocked") << def << QStringLiteral("伦理片") << true;
        QTest::newRow("not blocked") << def << QStringLiteral("动作片") << false;
        // Matching is by substring, so a name that merely contains a blocked word is banned.
        QTest::newRow("substring") << def << QStringLiteral("性格") << true;
        QTest::newRow("empty words") << QString() << QStringLiteral("伦理片") << false;
        // "#a##" with "xyz" being allowed shows empty segments between '#' separators are skipped,
        // otherwise an empty word would match every name; the "A" row shows matching is case
        // sensitive.
        QTest::newRow("only a") << QStringLiteral("#a##") << QStringLiteral("abc") << true;
        QTest::newRow("only a, other") << QStringLiteral("#a##") << QStringLiteral("xyz") << false;
        QTest::newRow("case sensitive") << QStringLiteral("A") << QStringLiteral("abc") << false;
    }
    void isBanClass()
    {
        QFETCH(QString, words);
        QFETCH(QString, name);
        QFETCH(bool, banned);
        // The provider captures this row's words by value and is cleared at the end so later tests
        // don't see this row's settings.
        SettingsSeam::setProvider([words] {
            BaseSettings s;
            s.ignoreClass = words;
            return s;
        });
        QCOMPARE(Config::isBanClass(name), banned);
        SettingsSeam::setProvider({});
    }

    void createRealmPath()
    {
        TestSupport::TempDocuments docs;
        const QString path = Config::createRealmPath(QStringLiteral("VideoHistory"));
        // The name is used both as the folder and as the file stem, and the call creates the file
        // on disk.
        QVERIFY(path.endsWith(QStringLiteral("/realm/VideoHistory/VideoHistory.realm")));
        QVERIFY(QFile::exists(path));
        // Writes 4 bytes so the second call can be checked against them.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        Config::createRealmPath(QStringLiteral("VideoHistory"));
        QCOMPARE(QFileInfo(path).size(), 4); // an existing file is left alone
    }

    void aesKnownAnswer()
    {
        // openssl enc -aes-256-ecb with the same key bytes
        QCOMPARE(AESUtil::generateAES(QStringLiteral("视频 hello"), QStringLiteral("0123456789abcdef0123456789abcdef")),
                 QStringLiteral("Fqd+wEnMeMOJGRY4fA/qlA=="));
        // decryptAES returns a wrapper that is dereferenced for the text; the same 32-character
        // key must round-trip the value.
        QCOMPARE(*AESUtil::decryptAES(QStringLiteral("Fqd+wEnMeMOJGRY4fA/qlA=="),
                                      QStringLiteral("0123456789abcdef0123456789abcdef")),
                 QStringLiteral("视频 hello"));
        // A key that isn't 32 characters gives an empty string instead of ciphertext.
        QCOMPARE(AESUtil::generateAES(QStringLiteral("x"), QStringLiteral("short")), QString());
    }

    void errorLogKeys()
    {
        // Both returned values must be exactly 32 lowercase hex characters.
        const auto [key, marker] = Config::errorLogAesKey();
        QCOMPARE(key.size(), 32);
        QCOMPARE(marker.size(), 32);
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
        QVERIFY(hex.match(key).hasMatch() && hex.match(marker).hasMatch());
    }

    void moveFileOntoExisting()
    {
        QTemporaryDir dir;
        const QString from = dir.path() + QStringLiteral("/a");
        const QString to = dir.path() + QStringLiteral("/b/c");
        QDir().mkpath(from);
        QFile src(from + QStringLiteral("/f.txt"));
        QVERIFY(src.open(QIODevice::WriteOnly));
        src.write("new");
        src.close();
        QDir().mkpath(to);
        QFile old(to + QStringLiteral("/f.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();
        // The destination already holds f.txt; moveFile must replace it with the source's content
        // and remove the source file.
        QVERIFY(moveFile(from, to, QStringLiteral("f.txt")));
        QFile moved(to + QStringLiteral("/f.txt"));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("new"));
        QVERIFY(!QFile::exists(from + QStringLiteral("/f.txt")));
        // a folder of that name: nothing moves, still true
        QDir().mkpath(to + QStringLiteral("/d"));
        QVERIFY(moveFile(from, to, QStringLiteral("d")));
        // A name that exists in neither place makes moveFile return false.
        QVERIFY(!moveFile(from, to, QStringLiteral("missing")));
    }

    void uuidShape()
    {
        const QString a = uuid();
        // Ids are 64 alphanumeric characters, and two calls in a row must differ.
        QCOMPARE(a.size(), 64);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{64}$")).match(a).hasMatch());
        QVERIFY(a != uuid());
    }

    void timerCallbackDebounces()
    {
        QObject owner;
        // Each startTimer drops the pending callback and restarts the wait, so calls 100 ms apart
        // leave only the third to run; ranAt of at least 295 ms shows the delay is counted from
        // the last call.
        TimerCallback t(&owner);
        QStringList ran;
        QElapsedTimer clock;
        clock.start();
        qint64 ranAt = -1;
        t.startTimer([&] { ran << "1"; });
        QTest::qWait(100);
        t.startTimer([&] { ran << "2"; });
        QTest::qWait(100);
        const qint64 thirdAt = clock.elapsed();
        t.startTimer([&] { ran << "3"; ranAt = clock.elapsed() - thirdAt; });
        QVERIFY(TestSupport::waitFor([&] { return !ran.isEmpty(); }, 2000));
        // The extra wait gives a callback that was not cancelled time to add its entry before the
        // list is compared.
        QTest::qWait(50);
        QCOMPARE(ran, QStringList{"3"});
        QVERIFY(ranAt >= 295);
    }

    void colors()
    {
        // 0.7 of 255 is 178.5, and the expected 178 shows the fraction is not rounded up.
        QCOMPARE(FColor::setAlpha(QColor(10, 20, 30), 0.7).alpha(), 178);
        const QColor r = FColor::random();
        // Random colors carry a fixed alpha of 200 and keep every channel at or below 254.
        QCOMPARE(r.alpha(), 200);
        QVERIFY(r.red() <= 254 && r.green() <= 254 && r.blue() <= 254);
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "test_tools.moc"
