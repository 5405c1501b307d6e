#include "base/config.h"
#include "base/toast.h"
#include "storage/cookie_cipher.h"
#include "storage/cookie_key_vault.h"
#include "storage/cookie_store.h"
#include "storage/keyring_backend.h"
#include "test_support.h"

#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
const QString kSecret = QStringLiteral("__pus=SECRET-4f1c9a; __puus=token-77e2");

// Stands in for the keyring only where the real one is not the point: a
// desktop without any keyring, or a machine where the daemon cannot start.
class FakeKeyring : public KeyringBackend
{
public:
    bool available = true;
    QHash<QString, QByteArray> entries;

    void read(const QString &key, QObject *context, Callback done) override
    {
        Answer a;
        a.status = !available ? Status::Unavailable : entries.contains(key) ? Status::Ok : Status::NotFound;
        a.data = entries.value(key);
        later(context, std::move(done), a);
    }
    void write(const QString &key, const QByteArray &data, QObject *context, Callback done) override
    {
        Answer a;
        a.status = available ? Status::Ok : Status::Unavailable;
        if (available)
            entries.insert(key, data);
        later(context, std::move(done), a);
    }
    void remove(const QString &key, QObject *context, Callback done) override
    {
        entries.remove(key);
        later(context, std::move(done), Answer{Status::Ok, {}, {}});
    }

private:
    static void later(QObject *context, Callback done, Answer a)
    {
        QTimer::singleShot(0, context, [done = std::move(done), a] { done(a); });
    }
};

bool realKeyring()
{
    return qEnvironmentVariable("VORNA_KEYRING_READY") == "1";
}

// Everything the store's file (and its journals) hold on disk.
QByteArray fileBytes()
{
    QByteArray all;
    const QString path = Config::createRealmPath("PanCookie");
    for (const QString &p : {path, path + "-journal", path + "-wal"}) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

QString storedColumn()
{
    SQLite::Database db(Config::createRealmPath("PanCookie").toStdString());
    if (!db.tableExists("PanCookieRealm"))
        return QStringLiteral("<none>");
    SQLite::Statement st(db, "SELECT cookie FROM PanCookieRealm");
    return st.executeStep() ? QString::fromStdString(st.getColumn(0).getString()) : QStringLiteral("<none>");
}

StoreStatus addAndWait(const PanCookieRealm &record, QObject *context)
{
    std::optional<StoreStatus> status;
    RealmPanCookie::add(record, context, [&](const StoreStatus &s) { status = s; });
    if (!TestSupport::waitFor([&] { return status.has_value(); }, 20000))
        return {QStringLiteral("no answer")};
    return *status;
}

StoreResult<std::optional<PanCookieRealm>> getAndWait(const QString &name, QObject *context)
{
    std::optional<StoreResult<std::optional<PanCookieRealm>>> result;
    RealmPanCookie::getPanCookie(name, context, [&](const auto &r) { result = r; });
    if (!TestSupport::waitFor([&] { return result.has_value(); }, 20000))
        return {std::nullopt, QStringLiteral("no answer")};
    return *result;
}
} // namespace

class CookieAtRestTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_docs = std::make_unique<TestSupport::TempDocuments>();
        m_toasts = std::make_unique<QSignalSpy>(Toast::instance(), &Toast::toastRequested);
        RealmPanCookie::forgetRunCookies();
        CookieKeyVault::instance()->reset();
        m_fake = FakeKeyring();
        KeyringBackend::install(realKeyring() ? nullptr : &m_fake);
    }
    void cleanup()
    {
        KeyringBackend::install(nullptr);
        CookieKeyVault::instance()->reset();
        m_toasts.reset();
        m_docs.reset();
    }

    void sealedAtRestAndReadBack()
    {
        if (!realKeyring())
            qWarning("no Secret Service here: running against the stand-in keyring");
        QVERIFY(addAndWait({PanCookie::quarkName, kSecret}, this).ok());
        const QByteArray bytes = fileBytes();
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains(kSecret.toUtf8()));
        QVERIFY(!bytes.contains("SECRET-4f1c9a"));
        QVERIFY(storedColumn().startsWith(CookieCipher::prefix));

        const auto back = getAndWait(PanCookie::quarkName, this);
        QVERIFY2(back.ok(), qPrintable(back.failure.value_or(QString())));
        QCOMPARE(back.value->cookie, kSecret);

        // Next run: the key comes back from the keyring and the cookie still opens.
        CookieKeyVault::instance()->reset();
        QCOMPARE(getAndWait(PanCookie::quarkName, this).value->cookie, kSecret);
        QCOMPARE(m_toasts->count(), 0);
    }

    void plainLegacyValueIsReadThenSealed()
    {
        {
            RealmPanCookie store; // creates the file with its schema
            QVERIFY(store.getWithKey("x", {}).ok());
        }
        {
            SQLite::Database db(Config::createRealmPath("PanCookie").toStdString(), SQLite::OPEN_READWRITE);
            SQLite::Statement st(db, "INSERT INTO PanCookieRealm (name, cookie) VALUES (?, ?)");
            st.bind(1, PanCookie::quarkName.toStdString());
            st.bind(2, kSecret.toStdString());
            st.exec();
        }
        QCOMPARE(getAndWait(PanCookie::quarkName, this).value->cookie, kSecret);
        const QString next = kSecret + "; more=1";
        QVERIFY(addAndWait({PanCookie::quarkName, next}, this).ok());
        QVERIFY(storedColumn().startsWith(CookieCipher::prefix));
        QCOMPARE(getAndWait(PanCookie::quarkName, this).value->cookie, next);
    }

    void emptyCookieIsStoredAsNone()
    {
        QVERIFY(addAndWait({PanCookie::quarkName, kSecret}, this).ok());
        QVERIFY(addAndWait({PanCookie::quarkName, QString()}, this).ok());
        const auto back = getAndWait(PanCookie::quarkName, this);
        QVERIFY(back.ok() && back.value.has_value());
        QCOMPARE(back.value->cookie, QString());
        QVERIFY(!getAndWait("其他网盘", this).value.has_value());
    }

    void noKeyringWritesNothing()
    {
        // With VORNA_NO_KEYRING=1 the session has no bus at all and the real backend answers.
        const bool realAbsence = qEnvironmentVariable("VORNA_NO_KEYRING") == "1";
        KeyringBackend::install(realAbsence ? nullptr : &m_fake);
        m_fake.available = false;
        QVERIFY(!addAndWait({PanCookie::quarkName, kSecret}, this).ok());
        QTRY_COMPARE(m_toasts->count(), 1); // the user is told it cannot be saved
        QVERIFY(!fileBytes().contains("SECRET-4f1c9a"));
        QCOMPARE(storedColumn(), QString("<none>"));
        // Kept for this run.
        QCOMPARE(getAndWait(PanCookie::quarkName, this).value->cookie, kSecret);
    }

    void sealedValueThatDoesNotOpenIsAFailure()
    {
        const QByteArray keyA = CookieCipher::newKey();
        const QByteArray keyB = CookieCipher::newKey();
        QVERIFY(RealmPanCookie().addWithKey({PanCookie::quarkName, kSecret}, keyA).ok());
        const auto wrong = RealmPanCookie().getWithKey(PanCookie::quarkName, keyB);
        QVERIFY(!wrong.ok());
        QTRY_COMPARE(m_toasts->count(), 1);
        QVERIFY(m_toasts->at(0).at(0).toString().startsWith("获取网盘Cookie失败"));
        QVERIFY(!RealmPanCookie().getWithKey(PanCookie::quarkName, {}).ok()); // no key: failure, not "none"
    }

    void cipher_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("ascii") << kSecret;
        QTest::newRow("unicode") << QString("名字=值; ✓");
        QTest::newRow("empty") << QString();
    }
    void cipher()
    {
        QFETCH(QString, plain);
        const QByteArray key = CookieCipher::newKey();
        QCOMPARE(key.size(), 32);
        const auto sealed = CookieCipher::seal(key, plain, "ctx");
        QVERIFY(sealed && CookieCipher::isSealed(*sealed));
        QCOMPARE(CookieCipher::open(key, *sealed, "ctx"), std::optional<QString>(plain));
        QVERIFY(!CookieCipher::open(key, *sealed, "other"));
        QString tampered = *sealed;
        const qsizetype at = CookieCipher::prefix.size() + 4; // inside the nonce
        tampered[at] = tampered[at] == QChar('A') ? QChar('B') : QChar('A');
        QVERIFY(!CookieCipher::open(key, tampered, "ctx"));
        QVERIFY(CookieCipher::seal(key, plain, "ctx") != sealed); // a fresh nonce each time
    }

private:
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    std::unique_ptr<QSignalSpy> m_toasts;
    FakeKeyring m_fake;
};

QTEST_GUILESS_MAIN(CookieAtRestTest)
#include "cookie_at_rest.moc"
