// Lenient and strict reading of catalogue answers.
#include "catalogue/catalogue_records.h"

#include <QTest>

namespace {
Json parsed(const QString &text)
{
    // Every row's text is valid JSON; the readers under test receive the parsed value.
    return Json::parse(text.toStdString());
}

Json video(const char *key, const Json &value)
{
    // Builds a one-key object holding a single video field.
    Json v = Json::object();
    v[key] = value;
    return v;
}
} // namespace

class RecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the answer text, whether BigDataModel::fromJson should accept it, whether
    // list and classList should then both be absent, and the total it should read.
    void answers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("listsNull");
        QTest::addColumn<qint64>("total");
        QTest::newRow("null") << "null" << true << true << qint64(0);
        // A string holding list text is accepted with both lists absent, while a string that is
        // not JSON is accepted with both lists present.
        QTest::newRow("text of list") << "\"[1,2]\"" << true << true << qint64(0);
        QTest::newRow("text not json") << "\"<html>\"" << true << false << qint64(0);
        // An answer that is itself a list is rejected, unlike the same list wrapped in text.
        QTest::newRow("decoded list") << "[1]" << false << false << qint64(0);
        QTest::newRow("number") << "3" << false << false << qint64(0);
        // The map is wrapped in text twice and is unwrapped both times to reach total 7.
        QTest::newRow("text of text of map") << "\"\\\"{\\\\\\\"total\\\\\\\":7}\\\"\"" << true << false << qint64(7);
        // total is read from text and numbers: 25.9 is cut to 25 and true counts as 1, but the
        // text 2.5 gives 0.
        QTest::newRow("total text") << "{\"total\":\"25\"}" << true << false << qint64(25);
        QTest::newRow("total float") << "{\"total\":25.9}" << true << false << qint64(25);
        QTest::newRow("total text float") << "{\"total\":\"2.5\"}" << true << false << qint64(0);
        QTest::newRow("total true") << "{\"total\":true}" << true << false << qint64(1);
        QTest::newRow("msg ok") << "{\"msg\":\"ok\",\"total\":2}" << true << false << qint64(2);
        // When msg is present it must be text.
        QTest::newRow("msg number") << "{\"msg\":0}" << false << false << qint64(0);
        // Filter groups need a list, and label ids must be text.
        QTest::newRow("filter without list") << "{\"filter\":[{\"name\":\"年份\"}]}" << false << false << qint64(0);
        QTest::newRow("label numeric id") << "{\"filter\":[{\"name\":\"年份\",\"list\":[{\"id\":1,\"name\":\"x\"}]}]}" << false << false << qint64(0);
        // A filter group given as JSON text is read as the group it holds.
        QTest::newRow("filter as text") << "{\"filter\":[\"{\\\"name\\\":\\\"a\\\",\\\"list\\\":[]}\"]}" << true << false << qint64(0);
        QTest::newRow("class not map") << "{\"class\":[\"x\"]}" << false << false << qint64(0);
        // One bad field in one entry rejects the whole answer.
        QTest::newRow("bad video") << "{\"list\":[{\"vod_name\":5}]}" << false << false << qint64(0);
    }

    void answers()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(bool, listsNull);
        QFETCH(qint64, total);
        const auto read = BigDataModel::fromJson(parsed(json));
        QCOMPARE(read.ok(), ok);
        if (!ok) {
            // A rejected answer must carry an error message.
            QVERIFY(!read.error.isEmpty());
            return;
        }
        // list and classList are expected to be absent or present together.
        QCOMPARE(!read->list.has_value(), listsNull);
        QCOMPARE(!read->classList.has_value(), listsNull);
        QCOMPARE(read->total, total);
    }

    void videoFields_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected"); // null QVariant: the field is null
        // Numeric ids become text; remarks and names are trimmed of spaces and newlines.
        QTest::newRow("id number") << "{\"vod_id\":123}" << true << "vodId" << QVariant("123");
        QTest::newRow("remarks trimmed") << "{\"vod_remarks\":\"  HD \\n\"}" << true << "vodRemarks" << QVariant("HD");
        QTest::newRow("name trimmed") << "{\"vod_name\":\" 片名 \"}" << true << "vodName" << QVariant("片名");
        // A field of the wrong type rejects the whole record.
        QTest::newRow("name number") << "{\"vod_name\":5}" << false << "" << QVariant();
        QTest::newRow("type_name null") << "{\"type_name\":null}" << true << "typeName" << QVariant();
        QTest::newRow("type_name number") << "{\"type_name\":1}" << false << "" << QVariant();
        // vodYear is a plain string that is empty when missing, while optional fields such as
        // vodTag stay null.
        QTest::newRow("year missing") << "{}" << true << "vodYear" << QVariant("");
        QTest::newRow("year number") << "{\"vod_year\":2024}" << true << "vodYear" << QVariant("2024");
        QTest::newRow("tag missing") << "{}" << true << "vodTag" << QVariant();
        // vod_play_from is split on $$$. Empty text and an empty array both leave it null, and an
        // array of strings is rejected.
        QTest::newRow("play from two") << "{\"vod_play_from\":\"甲$$$乙\"}" << true << "vodPlayFrom" << QVariant(QStringList{"甲", "乙"});
        QTest::newRow("play from empty") << "{\"vod_play_from\":\"\"}" << true << "vodPlayFrom" << QVariant();
        QTest::newRow("play from []") << "{\"vod_play_from\":[]}" << true << "vodPlayFrom" << QVariant();
        QTest::newRow("play from list") << "{\"vod_play_from\":[\"a\"]}" << false << "" << QVariant();
        // Without a host, the record gets the api of the first default source.
        QTest::newRow("host missing") << "{}" << true << "hostApi" << QVariant(VideoHostSource::defaulList().first().api);
        QTest::newRow("host given") << "{\"host\":{\"api\":\"h\"}}" << true << "hostApi" << QVariant("h");
        QTest::newRow("host bad") << "{\"host\":{\"api\":1}}" << false << "" << QVariant();
        QTest::newRow("not a map") << "\"x\"" << false << "" << QVariant();
    }

    void videoFields()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const auto read = VideoDetailModel::fromJson(parsed(json));
        QCOMPARE(read.ok(), ok);
        if (!ok)
            return;
        // Turns an optional string into a QVariant that is null when the optional is empty.
        auto opt = [](const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); };
        QVariant got;
        if (field == u"vodId")
            got = read->vodId;
        else if (field == u"vodRemarks")
            got = read->vodRemarks;
        else if (field == u"vodName")
            got = opt(read->vodName);
        else if (field == u"typeName")
            got = opt(read->typeName);
        else if (field == u"vodYear")
            got = read->vodYear;
        else if (field == u"vodTag")
            got = opt(read->vodTag);
        else if (field == u"vodPlayFrom")
            got = read->vodPlayFrom ? QVariant(*read->vodPlayFrom) : QVariant();
        else if (field == u"hostApi")
            got = read->host.api;
        // Nullness is compared first; values are compared only when a value is expected.
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got, expected);
    }

    void categories_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("hasSubclass");
        // hasSubclass accepts the text YES, the number 1 and true; 0, other text and a missing key
        // give false.
        QTest::newRow("YES") << "{\"hasSubclass\":\"YES\"}" << true;
        QTest::newRow("1") << "{\"hasSubclass\":1}" << true;
        QTest::newRow("true") << "{\"hasSubclass\":true}" << true;
        QTest::newRow("0") << "{\"hasSubclass\":0}" << false;
        QTest::newRow("no") << "{\"hasSubclass\":\"no\"}" << false;
        QTest::newRow("missing") << "{\"type_id\":5}" << false;
    }

    void categories()
    {
        QFETCH(QString, json);
        QFETCH(bool, hasSubclass);
        const auto read = VideoClassModel::fromMap(parsed(json));
        QVERIFY(read.ok());
        QCOMPARE(read->hasSubclass, hasSubclass);
    }

    void videoRoundTrip()
    {
        // Mixes numeric and text ids, a null field, a host and a quarkUrl to cover each kind of
        // field in one pass.
        const Json in = parsed("{\"vod_id\":9,\"vod_name\":\"名\",\"type_id\":\"1\",\"type_name\":\"电影\",\"vod_remarks\":\"HD\",\n"
            "            \"vod_play_url\":\"第1集$http://127.0.0.1/1.m3u8\",\"vod_play_from\":\"甲\",\"vod_year\":\"2020\",\"vod_area\":null,\n"
            "            \"host\":{\"api\":\"https://x.invalid/api\",\"name\":\"x\",\"index\":2},\"quarkUrl\":\"q\"}");
        const auto first = VideoDetailModel::fromJson(in);
        QVERIFY(first.ok());
        const Json out = first->toJson();
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it)
            keys << QString::fromStdString(it.key());
        // toJson writes the fields in this fixed order, including ones absent from the input such
        // as ucUrl, and leaves out vod_play_from.
        QCOMPARE(keys, (QStringList{"vod_id", "vod_name", "type_id", "type_name", "vod_time", "vod_remarks", "vod_pic",
                                    "vod_play_url", "vod_content", "vod_duration", "vod_douban_score", "vod_lang",
                                    "vod_year", "vod_tag", "vod_actor", "vod_director", "vod_blurb", "vod_area", "host",
                                    "quarkUrl", "ucUrl"}));
        auto second = VideoDetailModel::fromJson(out);
        QVERIFY(second.ok());
        // vodPlayFrom is therefore lost on the second read, and everything else must match the
        // first read.
        QVERIFY(!second->vodPlayFrom.has_value());
        VideoDetailModel expected = *first;
        expected.vodPlayFrom.reset();
        QCOMPARE(*second, expected);
    }

    void filterLabelJson()
    {
        // Json("...") is a JSON string value, not a parsed map, so this checks that a label given
        // as JSON text is read.
        const auto label = FilterLabel::fromJson(Json("{\"id\":\"2024\",\"name\":\"今年\"}"));
        QVERIFY(label.ok());
        // The dump puts id before name, with no spaces.
        QCOMPARE(QString::fromStdString(label->toJson().dump()), QStringLiteral("{\"id\":\"2024\",\"name\":\"今年\"}"));
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "records_catalogue.moc"
