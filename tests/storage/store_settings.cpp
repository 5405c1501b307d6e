// The settings record, its store and the settings controller.
#include "base/config.h"
#include "base/controller_registry.h"
#include "base/settings_seam.h"
#include "base/toast.h"
#include "base/tools.h"
#include "base/build_config.h"
#include "storage/error_log.h"
#include "storage/image_cache.h"
#include "storage/setting_controller.h"
#include "storage/storage_init.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Counts rows over a read-only connection. The table name is pasted into the SQL inside quotes,
// and callers here pass only fixed table names.
qint64 rows(const QString &path, const char *table)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(std::string("SELECT count(*) FROM \"") + table + "\"").getInt64();
}

// Builds a source that differs by n in api, name and index, with one display class. For example,
// source(5) is the one whose name updatesReplaceTheRecord expects after five updates.
VideoHostSourceRealm source(int n)
{
    VideoHostSourceRealm s(QStringLiteral("https://s%1.invalid/api").arg(n), QStringLiteral("源%1").arg(n));
    s.index = n;
    s.displayClassList = {QStringLiteral("电影")};
    return s;
}

// Collects the first argument of each emission, in the order they were emitted.
QStringList toastTexts(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << args.first().toString();
    return out;
}
} // namespace

class StoreSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode redirects QStandardPaths to test locations. installStorage runs once for the
        // whole test run.
        QStandardPaths::setTestModeEnabled(true);
        installStorage();
    }
    void cleanup()
    {
        // Clearing the registry drops the settings controller, so the next
        // SettingController::instance() builds a new one that loads from that test's files.
        ControllerRegistry::instance()->clear();
        ErrorLogSwitch::set(false);
    }

    // With no settings file, loading yields defaults: the first built-in video and live sources,
    // isTV unset, and the flags shown here.
    void freshDefaults()
    {
        TestSupport::TempDocuments docs;
        const SettingRealm s = SettingValue();
        QVERIFY(SettingController::instance()->isLoaded());
        QCOMPARE(s.currentSource, std::optional(VideoHostSource::defaulList().first()));
        QCOMPARE(s.currentLiveSource, std::optional(LiveSource::defaultList().first()));
        QVERIFY(!s.isTV.has_value());
        QCOMPARE(s.ignoreClass, QStringLiteral("福利#伦理#深夜#成人#午夜#性"));
        QVERIFY(s.favoriteIsFirst && s.isMainSource && s.isSaveBrowserHistory && s.isShowTV);
        QVERIFY(!s.isSaveErrorLog && !s.isFilterAd);
        // Loading stores nothing.
        QCOMPARE(rows(Config::createRealmPath(QStringLiteral("Setting")), "SettingRealm"), 0);
        // The seam holds the same loaded value that SettingValue returns.
        QCOMPARE(SettingsSeam::current().ignoreClass, s.ignoreClass);
    }

    // Each updateSetting call passes only the fields it names. Five calls give five changed
    // signals, yet the file ends with one row in each table, so a save replaces the record instead
    // of appending to it.
    void updatesReplaceTheRecord()
    {
        TestSupport::TempDocuments docs;
        // Loading happens before the spy exists, so any signal from loading falls outside the
        // count of five.
        SettingValue();
        QSignalSpy seam(SettingsSeam::notifier(), &SettingsNotifier::changed);
        for (int i = 1; i <= 5; ++i)
            SettingController::updateSetting({.currentSource = source(i), .isFilterAd = i % 2 == 1});
        QCOMPARE(seam.size(), 5);
        const QString path = Config::createRealmPath(QStringLiteral("Setting"));
        QCOMPARE(rows(path, "SettingRealm"), 1);
        QCOMPARE(rows(path, "VideoHostSourceRealm"), 1);
        QCOMPARE(rows(path, "LiveSourceRealm"), 1);

        RealmSetting store;
        const auto read = store.getSetting();
        QVERIFY(read.ok());
        QCOMPARE(read.value, SettingValue());
        QCOMPARE(read.value.currentSource->name, QStringLiteral("源5"));
        // The last call had i = 5, and 5 % 2 == 1, so isFilterAd is true.
        QVERIFY(read.value.isFilterAd);
    }

    // The test edits the controller's live record through SettingValue(). updateSetting() with no
    // arguments saves those edits without calling onSourceChanged, even though the current
    // source's name changed, while passing a new currentSource calls it once.
    void inPlaceChangesAndSourceCallback()
    {
        TestSupport::TempDocuments docs;
        auto *c = SettingController::instance();
        QList<VideoHostSourceRealm> seen;
        c->onSourceChanged = [&](const VideoHostSourceRealm &s) { seen << s; };
        SettingValue().password = QStringLiteral("digest");
        SettingValue().theme = 2;
        SettingValue().currentSource->name = QStringLiteral("in place");
        SettingController::updateSetting();
        QVERIFY(seen.isEmpty());
        SettingController::updateSetting({.currentSource = source(7)});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first(), source(7));
        // update takes field names mapped to values, here setting colorIndex and isTV.
        c->update({{QStringLiteral("colorIndex"), 3}, {QStringLiteral("isTV"), true}});

        // Dropping the controller forces SettingValue() to reload from the file, which proves the
        // in-place edits, the map update and the new source were all saved.
        ControllerRegistry::instance()->clear();
        const SettingRealm back = SettingValue();
        QCOMPARE(back.password, QStringLiteral("digest"));
        QCOMPARE(back.theme, 2);
        QCOMPARE(back.colorIndex, 3);
        QCOMPARE(back.isTV, std::optional<bool>(true));
        QCOMPARE(back.currentSource, std::optional(source(7)));
    }

    void failedLoadIsNeverWrittenBack_data()
    {
        // 0 writes non-database bytes, 1 stamps a valid file with version 2000, and 2 leaves a
        // source row whose displayClassList cannot be read as a list.
        QTest::addColumn<int>("damage");
        QTest::newRow("not a database") << 0;
        QTest::newRow("newer schema") << 1;
        QTest::newRow("broken row") << 2;
    }

    void failedLoadIsNeverWrittenBack()
    {
        QFETCH(int, damage);
        TestSupport::TempDocuments docs;
        const QString path = Config::createRealmPath(QStringLiteral("Setting"));
        if (damage == 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, '\x07'));
        } else {
            {
                RealmSetting store;
                SettingRealm s = SettingModel::defaultSetting();
                s.password = QStringLiteral("keep me");
                // A full record with a known password is written, so damage 1 and 2 act on a real
                // row.
                QVERIFY(store.updateSetting(s).ok());
            }
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            if (damage == 1)
                db.exec("PRAGMA user_version = 2000");
            else
                db.exec("UPDATE \"VideoHostSourceRealm\" SET \"displayClassList\" = 'not a list'");
        }
        const QByteArray before = bytesOf(path);
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        // The controller is built and loads here, after the spy is attached, so its one failure
        // toast is counted.
        auto *c = SettingController::instance();
        QVERIFY(!c->isLoaded());
        QCOMPARE(toasts.size(), 1);
        QVERIFY(toastTexts(toasts).first().startsWith(QStringLiteral("获取设置失败")));
        // The session goes on with defaults in memory.
        SettingController::updateSetting({.isFilterAd = true});
        QVERIFY(SettingValue().isFilterAd);
        // The in-memory update that followed the failed load did not overwrite the damaged file.
        QCOMPARE(bytesOf(path), before);
    }

    // Builds a version 1000 settings file that has only some columns. The source row has isShow 0
    // and displayClass "A##B####", and the settings row points at that source through
    // currentSource = 1.
    void oldSettingsFileIsMigrated()
    {
        TestSupport::TempDocuments docs;
        const QString path = Config::createRealmPath(QStringLiteral("Setting"));
        {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            db.exec("CREATE TABLE \"VideoHostSourceRealm\" (id INTEGER PRIMARY KEY, api TEXT NOT NULL DEFAULT '',"
                    " name TEXT NOT NULL DEFAULT '', \"index\" INTEGER, isShow INTEGER, displayClass TEXT)");
            db.exec("CREATE TABLE \"SettingRealm\" (id INTEGER PRIMARY KEY, currentSource INTEGER, theme INTEGER NOT NULL DEFAULT 0)");
            db.exec("INSERT INTO \"VideoHostSourceRealm\" VALUES (1, 'https://old.invalid/api', 'old', 0, 0, 'A##B####')");
            db.exec("INSERT INTO \"SettingRealm\" VALUES (1, 1, 1)");
            db.exec("PRAGMA user_version = 1000");
        }
        RealmSetting store;
        const auto read = store.getSetting();
        store.close();
        QVERIFY(read.ok());
        QCOMPARE(read.value.theme, 1);
        // From the old file, theme 1 is kept, isLock becomes true because isShow was 0, and the
        // class names split to {"A","B"}. The live source stays unset, and ignoreClass, which had
        // no column, takes its default.
        QVERIFY(!read.value.currentLiveSource.has_value());
        QVERIFY(read.value.currentSource->isLock);
        QCOMPARE(read.value.currentSource->displayClassList, (QStringList{"A", "B"}));
        QCOMPARE(read.value.ignoreClass, QStringLiteral("福利#伦理#深夜#成人#午夜#性"));
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), 1005);
        // The file is upgraded to 1005, and both old columns are gone from the source table.
        QCOMPARE(db.execAndGet("SELECT count(*) FROM pragma_table_info('VideoHostSourceRealm') WHERE name IN ('isShow','displayClass')").getInt(), 0);
    }

    // Only the isSaveErrorLog setting turns recording on here. The entry made before enabling it
    // is dropped, and only "after" is stored.
    void recordingFollowsTheSwitch()
    {
        TestSupport::TempDocuments docs;
        SettingValue();
        addLog(QStringLiteral("t"), QStringLiteral("before"));
        SettingController::updateSetting({.isSaveErrorLog = true});
        addLog(QStringLiteral("t"), QStringLiteral("after"));
        RealmErrorLog log;
        const QStringList logs = log.getLogs().value;
        QCOMPARE(logs.size(), 1);
        QVERIFY(logs.first().endsWith(QStringLiteral("\nafter")));
    }

    // With no logs, hasLogs and exportLog each raise the same toast, and no export file is
    // created.
    void logPageActions()
    {
        TestSupport::TempDocuments docs;
        auto *c = SettingController::instance();
        QSignalSpy toasts(Toast::instance(), &Toast::toastRequested);
        const QString file = docs.path() + QStringLiteral("/export.txt");
        QVERIFY(!c->hasLogs());
        QVERIFY(!c->exportLog(QUrl::fromLocalFile(file)));
        QCOMPARE(toastTexts(toasts), (QStringList{"暂无日志~", "暂无日志~"}));
        QVERIFY(!QFile::exists(file));

        // After two entries, the export file ends with one known marker. The pair whose second
        // element matches that marker supplies the decryption key.
        SettingController::updateSetting({.isSaveErrorLog = true});
        addLog(QStringLiteral("a"), QStringLiteral("one"));
        addLog(QStringLiteral("b"), QStringLiteral("two"));
        QVERIFY(c->hasLogs());
        QVERIFY(c->exportLog(QUrl::fromLocalFile(file)));
        const QString text = QString::fromUtf8(bytesOf(file));
        QString key;
        for (const auto &[k, second] : BuildConfig::errorLogKeys)
            if (text.endsWith(QLatin1String(second)))
                key = QLatin1String(k);
        QVERIFY(!key.isEmpty());
        const auto plain = AESUtil::decryptAES(text.chopped(32), key);
        QVERIFY(plain.has_value());
        // Each entry's header carries one " == " and these messages carry none, so the count
        // equals the number of entries.
        QCOMPARE(plain->count(QStringLiteral(" == ")), 2);
        QVERIFY(plain->endsWith(QStringLiteral("\ntwo")));

        toasts.clear();
        QVERIFY(c->clearLog());
        QCOMPARE(toastTexts(toasts), QStringList{"清空成功~"});
        RealmErrorLog log;
        QVERIFY(log.getLogs().value.isEmpty());
        // The log store is closed before its file is overwritten with non-database bytes below.
        log.close();

        // A log file that cannot be cleared is not reported as cleared.
        QFile broken(Config::createRealmPath(QStringLiteral("ErrorLog")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(1024, 'z'));
        broken.close();
        toasts.clear();
        QVERIFY(!c->clearLog());
        QCOMPARE(toasts.size(), 1);
        QVERIFY(toastTexts(toasts).first().startsWith(QStringLiteral("删除错误日志失败")));
    }

    // 1536 KiB is written under the cache directory and must show as "1.5 MB", a 1024-based size
    // with one decimal place. The size may not be ready at once, so the test polls for it, while
    // after clearImageCache the size reads "0.0 MB" straight away and nothing is left on disk.
    void imageCacheSizeAndClear()
    {
        TestSupport::TempDocuments docs;
        QDir().mkpath(ImageCache::directory() + QStringLiteral("/data8"));
        QFile f(ImageCache::directory() + QStringLiteral("/data8/entry.d"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536 * 1024, 'i'));
        f.close();
        auto *c = SettingController::instance();
        QVERIFY(TestSupport::waitFor([&] { return c->cacheSize() == QStringLiteral("1.5 MB"); }));
        c->clearImageCache();
        QCOMPARE(c->cacheSize(), QStringLiteral("0.0 MB"));
        QCOMPARE(ImageCache::sizeOnDisk(), 0);
        QCOMPARE(c->appVersion(), QCoreApplication::applicationVersion());
    }
};

QTEST_MAIN(StoreSettingsTest)
#include "store_settings.moc"
