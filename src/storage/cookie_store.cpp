/*
 * Keeps one cloud-drive cookie per name in the "PanCookie" store, sealed with CookieCipher under
 * the vault's key and a context built from the name. getPanCookie and add wait for the key from
 * CookieKeyVault, then open a store only for one getWithKey or addWithKey call. With an empty key,
 * a non-empty cookie goes to a process-wide map instead of the file, and reads of that name are
 * answered from the map first.
 */
#include "storage/cookie_store.h"

#include "storage/cookie_cipher.h"
#include "storage/cookie_key_vault.h"

#include <QCoreApplication>
#include <QHash>

namespace {
const QString kName = QStringLiteral("name");
const QString kCookie = QStringLiteral("cookie");
const QString kGetTag = QStringLiteral("getPanCookie");
const QString kGetMessage = QStringLiteral("获取网盘Cookie失败");
const QString kAddTag = QStringLiteral("addPanCookie");
const QString kAddMessage = QStringLiteral("保存网盘Cookie失败");

// Cookies that could not be stored, for this run only.
QHash<QString, QString> &runCookies()
{
    static QHash<QString, QString> map;
    return map;
}

QByteArray contextOf(const QString &name)
{
    // Example: name "a" gives the context "PanCookieRealm:a", so a sealed value copied into
    // another name's row does not open.
    return QByteArrayLiteral("PanCookieRealm:") + name.toUtf8();
}

std::optional<RealmRow> findName(SQLite::Database &db, const QString &name)
{
    return Realm::selectFirst(db, RealmPanCookie::table(), QStringLiteral("\"name\" = ?"), {name});
}
} // namespace

namespace PanCookie {
PanCookieRealm copyWith(const PanCookieRealm &record)
{
    return record;
}
} // namespace PanCookie

const RealmTable &RealmPanCookie::table()
{
    static const RealmTable t{QStringLiteral("PanCookieRealm"), {RealmColumn::text(kName), RealmColumn::text(kCookie)}};
    return t;
}

RealmConfig RealmPanCookie::storeConfig()
{
    return RealmConfig{QStringLiteral("PanCookie"), {table()}, 0, {}};
}

RealmPanCookie::RealmPanCookie()
    : RealmStore(storeConfig())
{
}

void RealmPanCookie::forgetRunCookies()
{
    runCookies().clear();
}

StoreResult<std::optional<PanCookieRealm>> RealmPanCookie::getWithKey(const QString &name, const QByteArray &key)
{
    // The run map is consulted only when there is no key; with a key the file is read even if a
    // run value exists.
    if (key.isEmpty() && runCookies().contains(name))
        return {PanCookieRealm{name, runCookies().value(name)}, std::nullopt};
    return attempt(kGetTag, kGetMessage, std::optional<PanCookieRealm>(),
                   [&](SQLite::Database &db) -> std::optional<PanCookieRealm> {
                       const auto row = findName(db, name);
                       if (!row)
                           return std::nullopt;
                       const QString stored = row->value(kCookie).toString();
                       if (!CookieCipher::isSealed(stored))
                           return PanCookieRealm{name, stored}; // an older file's plain value
                       if (key.isEmpty())
                           throw RealmError(QStringLiteral("the keyring that holds the cookie key is not available"));
                       const auto plain = CookieCipher::open(key, stored, contextOf(name));
                       if (!plain)
                           throw RealmError(QStringLiteral("the stored cookie does not open with the keyring's key"));
                       return PanCookieRealm{name, *plain};
                   });
}

StoreStatus RealmPanCookie::addWithKey(const PanCookieRealm &record, const QByteArray &key)
{
    const PanCookieRealm copy = PanCookie::copyWith(record);
    // An empty cookie with no key still goes to the file, so clearing a cookie works without a
    // keyring.
    if (key.isEmpty() && !copy.cookie.isEmpty()) {
        // Never written in the clear: kept for this run, and the user is told.
        runCookies().insert(copy.name, copy.cookie);
        Realm::showToast(QCoreApplication::translate("RealmPanCookie", "系统钥匙串不可用，Cookie仅在本次运行中有效，不会保存"));
        return {QStringLiteral("no keyring: the cookie is kept for this run only")};
    }
    return attemptStatus(kAddTag, kAddMessage, [&](SQLite::Database &db) {
        QString stored;
        // The empty text is written unsealed, keeping its meaning of "no cookie".
        if (!copy.cookie.isEmpty()) {
            const auto sealed = CookieCipher::seal(key, copy.cookie, contextOf(copy.name));
            if (!sealed)
                throw RealmError(QStringLiteral("the cookie could not be encrypted"));
            stored = *sealed;
        }
        const auto row = findName(db, copy.name);
        // The lookup runs before the transaction; the update or insert is what the commit covers.
        SQLite::Transaction tx(db);
        if (row)
            Realm::update(db, table(), row->id, {{kCookie, stored}});
        else
            Realm::insert(db, table(), {{kName, copy.name}, {kCookie, stored}});
        tx.commit();
        // The run value is removed only after the commit, so it no longer shadows the stored one.
        runCookies().remove(copy.name);
    });
}

void RealmPanCookie::getPanCookie(const QString &name, QObject *context, RecordAnswer done)
{
    CookieKeyVault::instance()->withKey(context, [name, done = std::move(done)](const QByteArray &key) {
        // A store is opened for this call alone and closed before the answer is passed on.
        RealmPanCookie store;
        const auto result = store.getWithKey(name, key);
        store.close();
        if (done)
            done(result);
    });
}

void RealmPanCookie::add(const PanCookieRealm &record, QObject *context, StatusAnswer done)
{
    CookieKeyVault::instance()->withKey(context, [record, done = std::move(done)](const QByteArray &key) {
        RealmPanCookie store;
        const StoreStatus status = store.addWithKey(record, key);
        store.close();
        if (done)
            done(status);
    });
}
