#pragma once
// One SQLite file per store, at Config::createRealmPath(<name>).
//
// Writing a store on this:
//   1. Describe each record type as a RealmTable: the table is named after the
//      record type, columns in schema order (RealmColumn::text/integer/...).
//      Lists of texts are kept as a JSON array; a link is the id of a row of
//      another table in the same file.
//   2. Derive from RealmStore and pass a RealmConfig to the base constructor:
//      file name, the tables of the file, schema version (0 = unversioned),
//      optionally a migration callback run inside the upgrade transaction
//      (after new columns were added, before obsolete ones are dropped).
//   3. Every operation goes through attempt()/attemptStatus() with its log tag
//      and failure message. The body gets the open database, may throw
//      anything; on a failure the store writes addLog(tag, description), shows
//      the toast message + description (untranslated) and answers the fallback
//      together with the failure, so callers can tell "failed" from "empty".
//      Report::ToastOnly is for the error log itself, which never logs.
//      A store that must open in its constructor calls openNow(); the open
//      failure is then reported by its first operation.
//   4. Inside a body use Realm::select/insert/update/remove with bound values
//      only; a write that belongs together runs in one SQLite::Transaction.
//   5. Hand out plain value records (detached copies), never row handles.
//
// Opening: a missing/empty file gets the schema; a lower version is upgraded
// in one transaction; a file that is not a database, or whose version is newer
// than ours, is an open failure and is never written to.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

enum class RealmType {
    Text,     // QString, never null
    Int,      // qint64
    OptInt,   // qint64 or null QVariant
    Bool,     // bool
    OptBool,  // bool or null QVariant
    Double,   // double
    TextList, // QStringList, never null
    Link,     // qint64 row id of `linkTable`, or null QVariant
};

struct RealmColumn
{
    QString name;
    RealmType type = RealmType::Text;
    QVariant defaultValue; // used for rows that an upgrade adds the column to
    QString linkTable;     // Link only

    static RealmColumn text(const QString &n, const QString &def = {}) { return {n, RealmType::Text, def, {}}; }
    static RealmColumn integer(const QString &n, qint64 def = 0) { return {n, RealmType::Int, def, {}}; }
    static RealmColumn optInt(const QString &n, QVariant def = {}) { return {n, RealmType::OptInt, def, {}}; }
    static RealmColumn boolean(const QString &n, bool def = false) { return {n, RealmType::Bool, def, {}}; }
    static RealmColumn optBool(const QString &n) { return {n, RealmType::OptBool, {}, {}}; }
    static RealmColumn real(const QString &n, double def = 0) { return {n, RealmType::Double, def, {}}; }
    static RealmColumn textList(const QString &n) { return {n, RealmType::TextList, QStringList(), {}}; }
    static RealmColumn link(const QString &n, const QString &table) { return {n, RealmType::Link, {}, table}; }
};

struct RealmTable
{
    QString name;
    std::vector<RealmColumn> columns;
    const RealmColumn *column(const QString &name) const;
};

// One stored row: its id (stored order) and its values by column name.
struct RealmRow
{
    qint64 id = 0;
    QVariantMap values;
    QVariant value(const QString &name) const { return values.value(name); }
};

using RealmMigration = std::function<void(SQLite::Database &db, int oldVersion)>;

struct RealmConfig
{
    QString fileName;
    std::vector<RealmTable> tables;
    int schemaVersion = 0;
    RealmMigration migration;
};

// A failure description with no further detail; used for rule violations.
class RealmError : public std::runtime_error
{
public:
    explicit RealmError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The answer of a store operation: the value, and the failure when it failed.
template <typename T>
struct StoreResult
{
    T value{};
    std::optional<QString> failure;
    bool ok() const { return !failure.has_value(); }
};

struct StoreStatus
{
    std::optional<QString> failure;
    bool ok() const { return !failure.has_value(); }
};

namespace Realm {
// Rows of `table` in stored order; `where` is constant SQL with ? placeholders.
std::vector<RealmRow> select(SQLite::Database &db, const RealmTable &table, const QString &where = {},
                             const QVariantList &binds = {});
std::optional<RealmRow> selectFirst(SQLite::Database &db, const RealmTable &table, const QString &where,
                                    const QVariantList &binds);
// Inserts the given values (missing columns take their defaults); answers the new id.
qint64 insert(SQLite::Database &db, const RealmTable &table, const QVariantMap &values);
// Writes only the columns present in `values`.
void update(SQLite::Database &db, const RealmTable &table, qint64 id, const QVariantMap &values);
int remove(SQLite::Database &db, const RealmTable &table, const QString &where = {}, const QVariantList &binds = {});
void removeId(SQLite::Database &db, const RealmTable &table, qint64 id);
qint64 count(SQLite::Database &db, const RealmTable &table);
bool hasColumn(SQLite::Database &db, const QString &table, const QString &column);
int userVersion(SQLite::Database &db);

// The store failure toast: shown as written, never looked up in the translation table.
void showToast(const QString &text);

// Logs (addLog) and toasts one failure the way every store does.
void reportFailure(const QString &tag, const QString &message, const QString &description);
} // namespace Realm

class RealmStore
{
public:
    enum class Report { LogAndToast, ToastOnly };

    virtual ~RealmStore();
    RealmStore(const RealmStore &) = delete;
    RealmStore &operator=(const RealmStore &) = delete;

    void close();
    bool isOpen() const { return m_db != nullptr; }
    const RealmConfig &config() const { return m_config; }
    QString path() const { return m_path; }
    // Set once opening this store object failed; every later operation fails with it.
    std::optional<QString> openFailure() const { return m_openFailure; }

protected:
    explicit RealmStore(RealmConfig config);

    // Opens (and upgrades) at first use; throws on an open failure, and keeps
    // throwing the same failure for this store object.
    SQLite::Database &db();
    // Opens now and keeps the failure for the first operation to report.
    void openNow();

    template <typename T, typename F>
    StoreResult<T> attempt(const QString &tag, const QString &message, T fallback, F &&body,
                           Report report = Report::LogAndToast)
    {
        try {
            return StoreResult<T>{body(db()), std::nullopt};
        } catch (const std::exception &e) {
            const QString description = QString::fromUtf8(e.what());
            fail(tag, message, description, report);
            return StoreResult<T>{std::move(fallback), description};
        }
    }

    template <typename F>
    StoreStatus attemptStatus(const QString &tag, const QString &message, F &&body,
                              Report report = Report::LogAndToast)
    {
        try {
            body(db());
            return {};
        } catch (const std::exception &e) {
            const QString description = QString::fromUtf8(e.what());
            fail(tag, message, description, report);
            return StoreStatus{description};
        }
    }

    static void fail(const QString &tag, const QString &message, const QString &description, Report report);

private:
    void open();
    void upgrade(SQLite::Database &db, int fileVersion);

    RealmConfig m_config;
    QString m_path;
    std::unique_ptr<SQLite::Database> m_db;
    std::optional<QString> m_openFailure;
};
