#pragma once
#include "storage/realm_store.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The cloud-drive cookie of one drive. The empty text means "no cookie".
struct PanCookieRealm
{
    QString name;
    QString cookie;
    bool operator==(const PanCookieRealm &) const = default;
};

namespace PanCookie {
inline const QString quarkName = QStringLiteral("夸克网盘");
PanCookieRealm copyWith(const PanCookieRealm &record);
} // namespace PanCookie

// File "PanCookie": one entry per name. The cookie column holds the cookie
// sealed under the data key of the desktop keyring (CookieKeyVault); a value
// from an older file without the seal is read as it stands and sealed at its
// next write. Without a keyring a cookie is kept for this run only and never
// written; the user is told so. Failures are logged and shown like every store's.
class RealmPanCookie : public RealmStore
{
public:
    using RecordAnswer = std::function<void(const StoreResult<std::optional<PanCookieRealm>> &)>;
    using StatusAnswer = std::function<void(const StoreStatus &)>;

    RealmPanCookie();
    static RealmConfig storeConfig();
    static const RealmTable &table();

    // Each waits for the data key, then opens a store for the one operation.
    // Answers arrive later through `context`.
    static void getPanCookie(const QString &name, QObject *context, RecordAnswer done);
    static void add(const PanCookieRealm &record, QObject *context, StatusAnswer done = {});

    // The same with the data key at hand; an empty key means no keyring.
    StoreResult<std::optional<PanCookieRealm>> getWithKey(const QString &name, const QByteArray &key);
    StoreStatus addWithKey(const PanCookieRealm &record, const QByteArray &key);

    // Forgets the cookies kept for the run (tests, a new documents folder).
    static void forgetRunCookies();
};
