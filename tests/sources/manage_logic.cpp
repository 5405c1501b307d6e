#include "sources/lock_password.h"
#include "sources/source_address.h"
#include "sources/source_import_list.h"

#include <QTest>

namespace {
struct Item
{
    QString api;
    QString instance;
    QString code;
    bool isLock = false;
    bool noHistory = false;
};
using List = SourceImportList<Item>;

QList<Item> items(const QStringList &specs)
{
    // "js:<api>" is a script entry, anything else an API entry
    QList<Item> out;
    for (const auto &s : specs)
        out.append(s.startsWith("js:") ? Item{s.mid(3), "obj"} : Item{s});
    return out;
}
QStringList apis(const List &l)
{
    QStringList out;
    for (const auto &e : l.entries())
        out << e.source.api;
    return out;
}
} // namespace

class ManageLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addressKey_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("host case") << "https://Site.EXAMPLE/api" << "https://site.example/api" << true;
        QTest::newRow("scheme case") << "HTTP://a.test/x" << "http://a.test/x" << true;
        QTest::newRow("one trailing slash") << "http://a.test/x/" << "http://a.test/x" << true;
        QTest::newRow("two slashes differ") << "http://a.test/x//" << "http://a.test/x" << false;
        QTest::newRow("path keeps case") << "http://a.test/X" << "http://a.test/x" << false;
        QTest::newRow("query keeps case") << "http://a.test/x?A=1" << "http://a.test/x?a=1" << false;
        QTest::newRow("port and user") << "http://U@A.test:80/p" << "http://U@a.test:80/p" << true;
    }
    void addressKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SourceAddress::same(a, b), same);
    }

    void fetchableAndLogged()
    {
        QVERIFY(SourceAddress::isWebAddress("http://127.0.0.1:1/a.json"));
        QVERIFY(SourceAddress::isWebAddress(" HTTPS://a.test/x "));
        for (const char *bad : {"file:///etc/passwd", "ftp://a.test/x", "javascript:alert(1)", "", "a.test/x"})
            QVERIFY2(!SourceAddress::isWebAddress(bad), bad);
        const QString logged = SourceAddress::forLog("https://u:secret@a.test/list.json?token=abc&x=1#frag");
        QVERIFY(!logged.contains("abc"));
        QVERIFY(!logged.contains("secret"));
        QVERIFY(!logged.contains("frag"));
        QVERIFY(logged.startsWith("https://a.test/list.json?token="));
    }

    void compare_data()
    {
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("repeats");
        QTest::newRow("letter case") << QStringList{"https://A.test/api", "https://b.test/api"}
                                     << QStringList{"https://a.test/api"} << QStringList{"https://b.test/api"} << 1;
        QTest::newRow("trailing slash both ways")
            << QStringList{"http://a.test/x/", "http://b.test/y"} << QStringList{"http://a.test/x", "http://b.test/y/"}
            << QStringList{} << 2;
        QTest::newRow("inside the document, first wins")
            << QStringList{"http://a.test/x", "http://A.test/x/", "http://c.test/"} << QStringList{}
            << QStringList{"http://a.test/x", "http://c.test/"} << 1;
        // the installed list holds hidden (locked) sources too
        QTest::newRow("hidden installed") << QStringList{"http://locked.test/x"} << QStringList{"http://locked.test/x"}
                                          << QStringList{} << 1;
        QTest::newRow("script entries stay")
            << QStringList{"js:http://s.test/a.js", "js:http://s.test/a.js"} << QStringList{"http://s.test/a.js"}
            << QStringList{"http://s.test/a.js", "http://s.test/a.js"} << 0;
        QTest::newRow("api after script of same address")
            << QStringList{"js:http://s.test/a", "http://s.test/a"} << QStringList{} << QStringList{"http://s.test/a"}
            << 1;
    }
    void compare()
    {
        QFETCH(QStringList, document);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, kept);
        QFETCH(int, repeats);
        List l;
        l.reset(items(document));
        l.compare(installed);
        QCOMPARE(apis(l), kept);
        QCOMPARE(l.repeatCount(), repeats);
    }

    // Answers in any order leave consistent counters; a retest touches only
    // failed and untested entries.
    void passCounters_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3};
        QTest::newRow("reversed") << QList<int>{3, 2, 1, 0};
        QTest::newRow("mixed") << QList<int>{2, 0, 3, 1};
    }
    void passCounters()
    {
        QFETCH(QList<int>, order);
        List l;
        l.reset(items({"http://a.test/0", "http://a.test/1", "js:http://a.test/2", "js:http://a.test/3"}));
        l.compare({});
        QCOMPARE(l.beginPass().size(), 4);
        auto none = [](const QString &) { return std::optional<QString>(); };
        for (int i : order) {
            QVERIFY(!l.passFinished());
            const QString api = QString("http://a.test/%1").arg(i);
            switch (i) {
            case 0: l.finishApi(api, true); break;
            case 1: l.finishApi(api, false); break;
            case 2: l.finishScript(api, QString("code"), none); break;
            case 3: l.finishScript(api, QString(), none); break;
            }
        }
        QVERIFY(l.passFinished());
        QCOMPARE(l.successCount(), 2);
        QCOMPARE(l.errorCount(), 2);
        QCOMPARE(l.entries()[2].source.code, QString("code"));
        QVERIFY(l.toggle(0));
        QVERIFY(!l.toggle(1)); // failed entries cannot be chosen

        const auto retest = l.beginPass();
        QCOMPARE(retest.size(), 2);
        QCOMPARE(retest[0].api, QString("http://a.test/1"));
        QCOMPARE(retest[1].api, QString("http://a.test/3"));
        QCOMPARE(l.successCount(), 2);
        QCOMPARE(l.entries()[0].state, VideoSourceState::add);
        QCOMPARE(l.entries()[2].state, VideoSourceState::success);
        QVERIFY(!l.passFinished());
        // a late answer of the first pass for an entry no longer being tested changes nothing
        l.finishApi("http://a.test/0", false);
        QCOMPARE(l.errorCount(), 0);
    }

    void scriptRepeatAndDuplicates()
    {
        List l;
        l.reset(items({"js:http://s.test/a.js", "js:http://s.test/a.js", "js:http://s.test/b.js"}));
        l.compare({});
        QCOMPARE(l.beginPass().size(), 3);
        auto installed = [](const QString &api) {
            return SourceAddress::same(api, "http://s.test/a.js") ? std::optional<QString>("same") : std::nullopt;
        };
        l.finishScript("http://s.test/b.js", QString("new"), installed);
        l.finishScript("http://s.test/a.js", QString("same"), installed);
        // both entries of that address leave as one repeat; the second answer finds nothing
        l.finishScript("http://s.test/a.js", QString("same"), installed);
        QCOMPARE(apis(l), QStringList{"http://s.test/b.js"});
        QCOMPARE(l.repeatCount(), 1);
        QVERIFY(l.passFinished());
    }

    void selectAllAndPlan()
    {
        List l;
        l.reset(items({"http://n.test/1", "HTTP://OLD.test/x", "http://n.test/2", "http://n.test/bad"}));
        l.compare({});
        l.beginPass();
        l.finishApi("http://n.test/1", true);
        l.finishApi("http://old.test/x", true);
        l.finishApi("http://n.test/2", true);
        l.finishApi("http://n.test/bad", false);
        QCOMPARE(l.addCount(), 0);
        l.changeAllState();
        QCOMPARE(l.addCount(), 3);
        l.changeAllState();
        QCOMPARE(l.addCount(), 0);
        l.changeAllState();
        l.toggle(2);
        const auto plan = l.plan({"http://old.test/x/"}, true, false);
        QCOMPARE(plan.added.size(), 1);
        QCOMPARE(plan.added[0].api, QString("http://n.test/1"));
        QVERIFY(plan.added[0].isLock);
        QCOMPARE(plan.replaced.size(), 1);
        // the installed record's exact address, so the update finds it
        QCOMPARE(plan.replaced[0].api, QString("http://old.test/x/"));
    }

    void password_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same digits") << "1234" << "1234" << true;
        QTest::newRow("wrong digit") << "1234" << "1244" << false;
        QTest::newRow("prefix") << "1234" << "123" << false;
        QTest::newRow("longer") << "1234" << "12341" << false;
        QTest::newRow("one digit") << "4" << "4" << true;
    }
    void password()
    {
        QFETCH(QString, set);
        QFETCH(QString, entered);
        QFETCH(bool, matches);
        const QString stored = LockPassword::digest(set);
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains(set + "$") && !stored.endsWith(set));
        QCOMPARE(LockPassword::matches(entered, stored), matches);
    }
    void passwordForms()
    {
        QCOMPARE(LockPassword::digest(""), QString());
        const QString a = LockPassword::digest("1234");
        const QString b = LockPassword::digest("1234");
        QVERIFY(a != b); // salted
        QVERIFY(LockPassword::matches("1234", b));
        for (const QString &bad : {QString("1234"), QString(), QString("pbkdf2-sha256$0$AA==$AA=="),
                                   QString(a).replace("pbkdf2-sha256", "md5"), a.left(a.size() - 4)})
            QVERIFY2(!LockPassword::matches("1234", bad), qPrintable(bad));
    }
};

QTEST_GUILESS_MAIN(ManageLogic)
#include "manage_logic.moc"
