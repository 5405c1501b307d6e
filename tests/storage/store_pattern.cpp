// Opening, upgrading and failing of the store files, and the error log.
#include "base/config.h"
#include "base/toast.h"
#include "base/tools.h"
#include "base/build_config.h"
#include "storage/error_log.h"
#include "storage/setting_realm.h"
#include "storage/video_host_source.h"
#include "test_support.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {
// Builds the path <documents>/realm/<name>/<name>.realm; for example, "ErrorLog" gives
// .../realm/ErrorLog/ErrorLog.realm. freshFiles checks the stores' own path() against this same
// shape.
QString realmFile(const QString &name)
{
    return Config::documentsPath + QStringLiteral("/realm/") + name + QLatin1Char('/') + name + QStringLiteral(".realm");
}

int fileVersion(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA user_version").getInt();
}

QStringList columns(const QString &path, const QString &table)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement st(db, "SELECT name FROM pragma_table_info(?)");
    st.bind(1, table.toStdString());
    QStringList out;
    while (st.executeStep())
        out << QString::fromStdString(st.getColumn(0).getString());
    return out;
}

// Returns the whole file so a test can prove byte-for-byte that a store left a file untouched.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A source table the way an old release wrote it: isShow/displayClass, and
// from 1003 on the newer columns beside them.
void writeOldSourceFile(const QString &path, int version, const QVariant &isShow, const QString &displayClass)
{
    // Removes any earlier file first, so the CREATE TABLE below starts from an empty database.
    QFile::remove(path);
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    std::string sql = "CREATE TABLE \"VideoHostSourceRealm\" (id INTEGER PRIMARY KEY, api TEXT NOT NULL DEFAULT '',"
                      " code TEXT NOT NULL DEFAULT '', blockClassList TEXT NOT NULL DEFAULT '[]', \"index\" INTEGER,"
                      " instance TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', noHistory INTEGER NOT NULL DEFAULT 0,"
                      " remark TEXT NOT NULL DEFAULT '', uiType INTEGER NOT NULL DEFAULT 0, userAgent TEXT NOT NULL DEFAULT '',"
                      " webSite TEXT NOT NULL DEFAULT '', isShow INTEGER, displayClass TEXT";
    if (version >= 1003)
        sql += ", isLock INTEGER NOT NULL DEFAULT 0, displayClassList TEXT NOT NULL DEFAULT '[]'";
    db.exec(sql + ")");
    // Only api, name, index, isShow and displayClass get values, with index fixed at 0. In a
    // 1003-style file, isLock therefore takes its default 0 and displayClassList takes '[]'.
    SQLite::Statement st(db, "INSERT INTO \"VideoHostSourceRealm\" (api, name, \"index\", isShow, displayClass) VALUES (?, ?, 0, ?, ?)");
    st.bind(1, "https://old.invalid/api");
    st.bind(2, "old");
    // A null QVariant binds SQL NULL, which is how the "isShow unset" row stores a missing flag.
    // Otherwise true and false are stored as 1 and 0.
    if (isShow.isNull())
        st.bind(3);
    else
        st.bind(3, isShow.toBool() ? 1 : 0);
    st.bind(4, displayClass.toStdString());
    st.exec();
    // The version stamp is written last, after the table and row exist, and the store later reads
    // it as the file's schema version.
    db.exec("PRAGMA user_version = " + std::to_string(version));
}
} // namespace

class StorePatternTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Error logging is switched on before each test function, data rows included, and off again
    // after it. The log checks in unreadableFileIsLeftAlone depend on this.
    void init() { ErrorLogSwitch::set(true); }
    void cleanup() { ErrorLogSwitch::set(false); }

    // Starts from an empty temporary documents folder. The source and settings files come out
    // stamped 1005 and read back empty or as defaults, while the error-log file stays at
    // user_version 0.
    void freshFiles()
    {
        TestSupport::TempDocuments docs;
        RealmVideoHostSource sources;
        const auto all = sources.getAll();
        QVERIFY(all.ok());
        QVERIFY(all.value.isEmpty());
        QCOMPARE(sources.path(), docs.path() + QStringLiteral("/realm/VideoHostSource/VideoHostSource.realm"));
        // The store is closed before fileVersion opens a second connection to the same file.
        sources.close();
        QCOMPARE(fileVersion(realmFile(QStringLiteral("VideoHostSource"))), 1005);

        RealmErrorLog log;
        const auto logs = log.getLogs();
        QVERIFY(logs.ok());
        QVERIFY(logs.value.isEmpty());
        QCOMPARE(log.path(), docs.path() + QStringLiteral("/realm/ErrorLog/ErrorLog.realm"));
        log.close();
        QCOMPARE(fileVersion(realmFile(QStringLiteral("ErrorLog"))), 0);

        RealmSetting setting;
        const auto read = setting.getSetting();
        QVERIFY(read.ok());
        QCOMPARE(read.value, SettingModel::defaultSetting());
        QCOMPARE(setting.path(), docs.path() + QStringLiteral("/realm/Setting/Setting.realm"));
        setting.close();
        QCOMPARE(fileVersion(realmFile(QStringLiteral("Setting"))), 1005);
    }

    // displayClass holds names separated by "##". For example, "A##B####" splits into "A", "B",
    // "", "", and dropping the empty parts leaves {"A","B"}, while "##" leaves nothing. For 1000
    // files isLock is expected as the inverse of isShow, with unset giving false. Files at 1003 or
    // 1004 keep their isLock and displayClassList columns, so their old isShow and displayClass
    // values have no effect.
    void sourceMigration_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QVariant>("isShow");
        QTest::addColumn<QString>("displayClass");
        QTest::addColumn<bool>("isLock");
        QTest::addColumn<QStringList>("displayClassList");
        QTest::newRow("1000 shown, two names") << 1000 << QVariant(true) << "A##B####" << false << QStringList{"A", "B"};
        QTest::newRow("1000 hidden, empty") << 1000 << QVariant(false) << "" << true << QStringList();
        QTest::newRow("1000 only separator") << 1000 << QVariant(true) << "##" << false << QStringList();
        QTest::newRow("1000 isShow unset") << 1000 << QVariant() << "C" << false << QStringList{"C"};
        QTest::newRow("1003 left alone") << 1003 << QVariant(false) << "A##B" << false << QStringList();
        QTest::newRow("1004 left alone") << 1004 << QVariant(false) << "A##B" << false << QStringList();
    }

    // Writes an old-layout file at the store's own path, reads it through the store, then checks
    // both the converted record and the rewritten file.
    void sourceMigration()
    {
        QFETCH(int, version);
        QFETCH(QVariant, isShow);
        QFETCH(QString, displayClass);
        QFETCH(bool, isLock);
        QFETCH(QStringList, displayClassList);
        TestSupport::TempDocuments docs;
        const QString path = Config::createRealmPath(QStringLiteral("VideoHostSource"));
        writeOldSourceFile(path, version, isShow, displayClass);

        RealmVideoHostSource store;
        const auto all = store.getAll();
        store.close();
        QVERIFY(all.ok());
        QCOMPARE(all.value.size(), 1);
        QCOMPARE(all.value.first().isLock, isLock);
        QCOMPARE(all.value.first().displayClassList, displayClassList);
        QCOMPARE(all.value.first().name, QStringLiteral("old"));
        // The file is upgraded in place to 1005, and the old columns are dropped rather than just
        // ignored.
        QCOMPARE(fileVersion(path), 1005);
        const QStringList cols = columns(path, QStringLiteral("VideoHostSourceRealm"));
        QVERIFY(!cols.contains(QStringLiteral("isShow")));
        QVERIFY(!cols.contains(QStringLiteral("displayClass")));
        QVERIFY(cols.contains(QStringLiteral("isLock")));
    }

    // There are two kinds of file the store cannot use: bytes that are not SQLite at all, and a
    // valid SQLite file stamped 2000, which is above the 1005 the store writes.
    void unreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("garbage");
        QTest::newRow("not a database") << true;
        QTest::newRow("newer schema") << false;
    }

    // The store must report the failure when it is constructed, return an empty failed read, leave
    // the file's bytes unchanged, raise one toast and write one error-log entry.
    void unreadableFileIsLeftAlone()
    {
        QFETCH(bool, garbage);
        TestSupport::TempDocuments docs;
        const QString path = Config::createRealmPath(QStringLiteral("VideoHostSource"));
        if (garbage) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("this is not a database file, just text").repeated(200));
        } else {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            db.exec("CREATE TABLE \"VideoHostSourceRealm\" (id INTEGER PRIMARY KEY, api TEXT)");
            db.exec("INSERT INTO \"VideoHostSourceRealm\" (api) VALUES ('kept')");
            db.exec("PRAGMA user_version = 2000");
        }
        // This snapshot is compared after close, to show the store neither repaired nor replaced
        // the unreadable file.
        const QByteArray before = bytesOf(path);
        // The spy is attached before the store is constructed, so a toast raised while opening is
        // counted.
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);

        RealmVideoHostSource store;
        QVERIFY(store.openFailure().has_value());
        const auto all = store.getAll();
        QVERIFY(!all.ok());
        QVERIFY(all.value.isEmpty());
        store.close();

        QCOMPARE(bytesOf(path), before);
        // Exactly one toast arrives even though both construction and getAll ran, and its text
        // must run past the fixed prefix, so the failure detail is appended.
        QCOMPARE(toasts.size(), 1);
        QVERIFY(toasts.first().first().toString().startsWith(QStringLiteral("获取视频源列表失败")));
        QVERIFY(toasts.first().first().toString().size() > QStringLiteral("获取视频源列表失败").size());
        RealmErrorLog log;
        const QStringList logs = log.getLogs().value;
        QCOMPARE(logs.size(), 1);
        // Entries begin with the tag followed by " == ", which is the header format that entryText
        // checks.
        QVERIFY(logs.first().startsWith(QStringLiteral("getVideoHostSource == ")));
    }

    // The entry is tag + " == " + local time as yyyy-MM-dd HH:mm:ss.zzz + "\n" + message. The
    // input is in microseconds: a whole-millisecond value ends at ".120", while adding 45 µs
    // appends "045" to give ".120045".
    void entryText()
    {
        const QDateTime at(QDate(2025, 3, 2), QTime(9, 5, 3, 120));
        const qint64 micros = at.toMSecsSinceEpoch() * 1000;
        QCOMPARE(errorLogEntry(QStringLiteral("tag"), QStringLiteral("a\nb"), micros),
                 QStringLiteral("tag == 2025-03-02 09:05:03.120\na\nb"));
        QCOMPARE(errorLogEntry(QStringLiteral("tag"), QStringLiteral("x"), micros + 45),
                 QStringLiteral("tag == 2025-03-02 09:05:03.120045\nx"));
    }

    // A call made while the switch is off stores nothing, so only the second entry exists. Its
    // multi-line message is kept whole after the header line.
    void recordingSwitch()
    {
        TestSupport::TempDocuments docs;
        ErrorLogSwitch::set(false);
        addLog(QStringLiteral("t"), QStringLiteral("off"));
        ErrorLogSwitch::set(true);
        addLog(QStringLiteral("t"), QStringLiteral("line one\nline two"));
        RealmErrorLog log;
        const QStringList logs = log.getLogs().value;
        QCOMPARE(logs.size(), 1);
        QVERIFY(logs.first().endsWith(QStringLiteral("\nline one\nline two")));
        QVERIFY(log.deleteLogs().ok());
        QVERIFY(log.getLogs().value.isEmpty());
    }

    // The log file is filled with non-database bytes. addLog must report its own failure only
    // through a toast, deleteLogs must fail, and the file must be left byte-for-byte as written.
    void failingLogOnlyToasts()
    {
        TestSupport::TempDocuments docs;
        const QString path = Config::createRealmPath(QStringLiteral("ErrorLog"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        addLog(QStringLiteral("t"), QStringLiteral("x"));
        QCOMPARE(toasts.size(), 1);
        QVERIFY(toasts.first().first().toString().startsWith(QStringLiteral("添加错误日志失败")));
        RealmErrorLog log;
        QVERIFY(!log.deleteLogs().ok());
        QCOMPARE(bytesOf(path), QByteArray(4096, 'x'));
    }

    // The export text is the encrypted, newline-joined logs followed by a 32-character marker
    // equal to pair.second. The marker must match one of the build's known pairs, and decrypting
    // the rest with pair.first must give back the joined text.
    void exportForm()
    {
        const QStringList logs{QStringLiteral("a == 1\nfirst"), QStringLiteral("b == 2\n第二")};
        const auto pair = Config::errorLogAesKey();
        const QString out = QString::fromUtf8(ErrorLogExport::encode(logs, pair));
        const QString marker = out.right(32);
        QCOMPARE(marker, pair.second);
        bool known = false;
        for (const auto &[key, second] : BuildConfig::errorLogKeys)
            known = known || marker == QLatin1String(second);
        QVERIFY(known);
        // chopped(32) strips the trailing marker, so only the encrypted part reaches decryptAES.
        const auto plain = AESUtil::decryptAES(out.chopped(32), pair.first);
        QVERIFY(plain.has_value());
        QCOMPARE(*plain, logs.join(QLatin1Char('\n')));
    }
};

QTEST_MAIN(StorePatternTest)
#include "store_pattern.moc"
