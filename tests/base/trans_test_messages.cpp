/*
 * Tests the built-in translation tables for two locales and how lookup, placeholder filling and
 * the installed Qt translator use them. keys() returns (locale name, map) pairs, and lookup picks
 * a table from the locale name: other Chinese regions take the zh_TW table, en_US takes zh_CN, and
 * an empty locale or unknown key returns the key unchanged. fill replaces @name placeholders with
 * the given values. The last test installs the instance as an application translator, so
 * QCoreApplication::translate answers from the same tables and follows a later setLocaleName.
 */
#include "base/trans_messages.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>

class TestTransMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bothLocalesHoldTheSameKeys()
    {
        const auto &tables = TransMessages::keys();
        // The order is fixed: index 0 is zh_CN and index 1 is zh_TW, and the rest of the test
        // relies on it.
        QCOMPARE(tables.size(), 2);
        QCOMPARE(tables[0].first, QStringLiteral("zh_CN"));
        QCOMPARE(tables[1].first, QStringLiteral("zh_TW"));
        const auto cn = tables[0].second.keys();
        const auto tw = tables[1].second.keys();
        // Both tables must hold the same 258 keys, each mapped to a non-empty value.
        QCOMPARE(QSet<QString>(cn.begin(), cn.end()), QSet<QString>(tw.begin(), tw.end()));
        QCOMPARE(cn.size(), 258);
        for (const auto &t : tables) {
            for (auto it = t.second.begin(); it != t.second.end(); ++it)
                QVERIFY2(!it.value().isEmpty(), qPrintable(t.first + QLatin1Char(' ') + it.key()));
        }
        // the simplified table shows every key as written except the three exceptions
        int differing = 0;
        // Counts zh_CN entries whose value differs from the key; adding another simplified
        // override would move this count off 3.
        for (auto it = tables[0].second.begin(); it != tables[0].second.end(); ++it)
            differing += it.key() != it.value();
        QCOMPARE(differing, 3);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        const QString notKey = QStringLiteral("源站返回了 502");
        QTest::newRow("tw paste") << "zh_TW" << "粘贴" << "貼上";
        QTest::newRow("tw resolution") << "zh_TW" << "分辨率" << "解析度";
        QTest::newRow("tw plain") << "zh_TW" << "收藏" << "收藏";
        QTest::newRow("tw movie") << "zh_TW" << "电影" << "電影";
        QTest::newRow("tw player settings") << "zh_TW" << "播放器设置" << "播放設置";
        QTest::newRow("cn player settings") << "zh_CN" << "播放器设置" << "播放设置";
        QTest::newRow("cn plain") << "zh_CN" << "电影" << "电影";
        QTest::newRow("hk takes the traditional") << "zh_HK" << "电影" << "電影";
        QTest::newRow("sg takes the traditional") << "zh_SG" << "粘贴" << "貼上";
        // A non-Chinese locale still reads the zh_CN table, so the one overridden key changes
        // while others pass through.
        QTest::newRow("en falls back") << "en_US" << "电影" << "电影";
        QTest::newRow("en player settings") << "en_US" << "播放器设置" << "播放设置";
        // An empty locale name skips both tables and returns the key itself.
        QTest::newRow("no locale") << "" << "播放器设置" << "播放器设置";
        QTest::newRow("cn not a key") << "zh_CN" << notKey << notKey;
        QTest::newRow("tw not a key") << "zh_TW" << notKey << notKey;
    }
    void lookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QCOMPARE(TransMessages::lookup(key, locale), shown);
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("mustContain");
        QTest::newRow("episode cn") << "zh_CN" << "第@title集" << "第12集";
        QTest::newRow("episode tw") << "zh_TW" << "第@title集" << "第12集";
        // "updateDes" is a symbolic key rather than display text; its value holds a placeholder
        // that the "second" entry fills with 5.
        QTest::newRow("welcome cn") << "zh_CN" << "updateDes" << "，5 秒后自动关闭弹窗";
        QTest::newRow("welcome tw") << "zh_TW" << "updateDes" << "，5 秒後自動關閉彈窗";
        QTest::newRow("check tw") << "zh_TW" << "共检测 @all 条，成功 @success 条，失败 @error 条。已选中失败的源。\n因网络原因可能存在误判。"
                                  << "共檢測 3 條，成功 2 條，失敗 1 條";
    }
    void placeholders()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, mustContain);
        const QString text = TransMessages::fill(TransMessages::lookup(key, locale),
                                                 {{QStringLiteral("title"), QStringLiteral("12")},
                                                  {QStringLiteral("second"), QStringLiteral("5")},
                                                  {QStringLiteral("all"), QStringLiteral("3")},
                                                  {QStringLiteral("success"), QStringLiteral("2")},
                                                  {QStringLiteral("error"), QStringLiteral("1")}});
        QVERIFY2(text.contains(mustContain), qPrintable(text));
        // Any remaining '@' means a placeholder was left unfilled, so the map must name every
        // placeholder the rows' texts use.
        QVERIFY2(!text.contains(QLatin1Char('@')), qPrintable(text));
    }

    void installedTranslatorServesTr()
    {
        auto *t = TransMessages::instance();
        t->install(QLocale(QStringLiteral("zh_TW")));
        // After installing, translate answers from the zh_TW table whatever the context string is.
        QCOMPARE(QCoreApplication::translate("Any", "粘贴"), QStringLiteral("貼上"));
        QCOMPARE(TransMessages::tr(QStringLiteral("第@title集"), {{QStringLiteral("title"), QStringLiteral("3")}}),
                 QStringLiteral("第3集"));
        // setLocaleName switches tables without reinstalling; text that isn't a key comes back as
        // written.
        t->setLocaleName(QStringLiteral("zh_CN"));
        QCOMPARE(QCoreApplication::translate("Any", "粘贴"), QStringLiteral("粘贴"));
        QCOMPARE(QCoreApplication::translate("Any", "播放器设置"), QStringLiteral("播放设置"));
        QCOMPARE(QCoreApplication::translate("Any", "no such text"), QStringLiteral("no such text"));
    }
};

QTEST_GUILESS_MAIN(TestTransMessages)
#include "trans_test_messages.moc"
