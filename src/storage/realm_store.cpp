/*
 * Turns RealmTable descriptions into SQL for one SQLite file per store, and converts values
 * between QVariant and SQLite columns by each column's declared type. The Realm helpers quote
 * identifiers and bind values as parameters. RealmStore opens lazily in open(), which compares the
 * file's user_version and column sets with the config. When they differ it runs upgrade() in one
 * transaction. An open failure is remembered per object and rethrown by every later open().
 */
#include "storage/realm_store.h"

#include "base/config.h"
#include "base/json.h"
#include "base/toast.h"
#include "storage/error_log.h"


Q_LOGGING_CATEGORY(lcStorage, "vorna.storage")

const RealmColumn *RealmTable::column(const QString &n) const
{
    // Linear scan that answers the first column with that name, or nullptr; upgrade() reads
    // nullptr as a column to drop.
    for (const auto &c : columns) {
        if (c.name == n)
            return &c;
    }
    return nullptr;
}

namespace {
std::string quoted(const QString &identifier)
{
    QString s = identifier;
    // Doubling embedded quotes keeps the name one identifier: a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return ("\"" + s + "\"").toStdString();
}

// Defaults come from our own table descriptions, never from outside input.
std::string literal(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return ("'" + s + "'").toStdString();
}

std::string encodeList(const QStringList &list)
{
    Json arr = Json::array();
    for (const auto &s : list)
        arr.push_back(s.toStdString());
    return arr.dump();
}

QStringList decodeList(const std::string &text, const QString &column)
{
    // Parsed with exceptions off, so malformed text ends up at the is_array check and raises the
    // same RealmError as a non-array.
    const Json arr = Json::parse(text, nullptr, false);
    if (!arr.is_array())
        throw RealmError(QStringLiteral("column %1 does not hold a list").arg(column));
    QStringList out;
    for (const auto &v : arr) {
        if (!v.is_string())
            throw RealmError(QStringLiteral("column %1 holds a non-text element").arg(column));
        out << QString::fromStdString(v.get<std::string>());
    }
    return out;
}

std::string declaration(const RealmColumn &c)
{
    // Every kind except the Opt kinds and Link is NOT NULL with a default, which SQLite needs when
    // ADD COLUMN adds the column to a table that already has rows.
    switch (c.type) {
    case RealmType::Text:
        return "TEXT NOT NULL DEFAULT " + literal(c.defaultValue.toString());
    case RealmType::Int:
        return "INTEGER NOT NULL DEFAULT " + std::to_string(c.defaultValue.toLongLong());
    case RealmType::OptInt:
        return "INTEGER DEFAULT " + (c.defaultValue.isNull() ? std::string("NULL") : std::to_string(c.defaultValue.toLongLong()));
    case RealmType::Bool:
        return std::string("INTEGER NOT NULL DEFAULT ") + (c.defaultValue.toBool() ? "1" : "0");
    case RealmType::OptBool:
        return "INTEGER DEFAULT NULL";
    case RealmType::Double:
        // 17 significant digits round-trip any double, so the declared default equals defaultValue
        // exactly.
        return "REAL NOT NULL DEFAULT " + QString::number(c.defaultValue.toDouble(), 'g', 17).toStdString();
    case RealmType::TextList:
        return "TEXT NOT NULL DEFAULT '[]'";
    case RealmType::Link:
        return "INTEGER DEFAULT NULL";
    }
    return "TEXT";
}

void bindTyped(SQLite::Statement &st, int index, const RealmColumn &c, const QVariant &v)
{
    // Only Link and the Opt kinds bind NULL for a null value.
    const bool nullable = c.type == RealmType::OptInt || c.type == RealmType::OptBool || c.type == RealmType::Link;
    if (v.isNull() && nullable) {
        st.bind(index);
        return;
    }
    // An invalid QVariant falls back to the column default, while a valid one is converted: an Int
    // column given the text "12" binds 12, and text that doesn't convert binds 0.
    const QVariant value = v.isValid() ? v : c.defaultValue;
    switch (c.type) {
    case RealmType::Text:
        st.bind(index, value.toString().toStdString());
        return;
    case RealmType::Int:
    case RealmType::OptInt:
    case RealmType::Link:
        st.bind(index, static_cast<int64_t>(value.toLongLong()));
        return;
    case RealmType::Bool:
    case RealmType::OptBool:
        st.bind(index, value.toBool() ? 1 : 0);
        return;
    case RealmType::Double:
        st.bind(index, value.toDouble());
        return;
    case RealmType::TextList:
        // Lists are stored as a JSON array of strings, for example ["a","b"].
        st.bind(index, encodeList(value.toStringList()));
        return;
    }
}

void bindPlain(SQLite::Statement &st, int index, const QVariant &v)
{
    // Values for a where clause carry no column type, so binding follows the QVariant's own type;
    // any type not listed, QString included, binds as text.
    if (v.isNull()) {
        st.bind(index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        st.bind(index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        st.bind(index, static_cast<int64_t>(v.toLongLong()));
        return;
    case QMetaType::Double:
        st.bind(index, v.toDouble());
        return;
    default:
        st.bind(index, v.toString().toStdString());
    }
}

QVariant readTyped(SQLite::Column col, const RealmColumn &c)
{
    switch (c.type) {
    case RealmType::Text:
        return QString::fromUtf8(col.getText(""));
    case RealmType::Int:
        return static_cast<qint64>(col.getInt64());
    case RealmType::OptInt:
    case RealmType::Link:
        return col.isNull() ? QVariant() : QVariant(static_cast<qint64>(col.getInt64()));
    case RealmType::Bool:
        return col.getInt() != 0;
    case RealmType::OptBool:
        return col.isNull() ? QVariant() : QVariant(col.getInt() != 0);
    case RealmType::Double:
        return col.getDouble();
    case RealmType::TextList:
        // A NULL list reads as empty; a stored value that isn't a JSON array of strings throws
        // RealmError naming the column.
        return decodeList(col.isNull() ? std::string("[]") : col.getString(), c.name);
    }
    return {};
}

bool tableExists(SQLite::Database &db, const QString &table)
{
    SQLite::Statement st(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    st.bind(1, table.toStdString());
    st.executeStep();
    return st.getColumn(0).getInt() > 0;
}

QStringList columnsOf(SQLite::Database &db, const QString &table)
{
    QStringList out;
    SQLite::Statement st(db, "SELECT name FROM pragma_table_info(?)");
    st.bind(1, table.toStdString());
    while (st.executeStep())
        out << QString::fromUtf8(st.getColumn(0).getText(""));
    return out;
}

} // namespace

namespace Realm {
std::vector<RealmRow> select(SQLite::Database &db, const RealmTable &table, const QString &where, const QVariantList &binds)
{
    std::string sql = "SELECT id";
    for (const auto &c : table.columns)
        sql += ", " + quoted(c.name);
    sql += " FROM " + quoted(table.name);
    if (!where.isEmpty())
        sql += " WHERE " + where.toStdString();
    // Ordering by id gives a fixed order, which selectFirst relies on to answer the lowest id.
    sql += " ORDER BY id";
    SQLite::Statement st(db, sql);
    for (int i = 0; i < binds.size(); ++i)
        bindPlain(st, i + 1, binds.at(i));
    std::vector<RealmRow> rows;
    while (st.executeStep()) {
        RealmRow row;
        row.id = st.getColumn(0).getInt64();
        for (int i = 0; i < int(table.columns.size()); ++i)
            row.values.insert(table.columns[i].name, readTyped(st.getColumn(i + 1), table.columns[i]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<RealmRow> selectFirst(SQLite::Database &db, const RealmTable &table, const QString &where,
                                    const QVariantList &binds)
{
    auto rows = select(db, table, where, binds);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

qint64 insert(SQLite::Database &db, const RealmTable &table, const QVariantMap &values)
{
    std::string names, marks;
    for (const auto &c : table.columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += quoted(c.name);
        marks += "?";
    }
    SQLite::Statement st(db, "INSERT INTO " + quoted(table.name) + " (" + names + ") VALUES (" + marks + ")");
    for (int i = 0; i < int(table.columns.size()); ++i) {
        const auto &c = table.columns[i];
        // A column absent from values is bound with its default; a value present but null stays
        // NULL only for the nullable kinds.
        bindTyped(st, i + 1, c, values.contains(c.name) ? values.value(c.name) : c.defaultValue);
    }
    st.exec();
    // Returns the rowid of this connection's last insert, which is the new row's id because id is
    // the INTEGER PRIMARY KEY.
    return db.getLastInsertRowid();
}

void update(SQLite::Database &db, const RealmTable &table, qint64 id, const QVariantMap &values)
{
    std::string sets;
    std::vector<const RealmColumn *> used;
    for (const auto &c : table.columns) {
        if (!values.contains(c.name))
            continue;
        if (!sets.empty())
            sets += ", ";
        sets += quoted(c.name) + " = ?";
        used.push_back(&c);
    }
    // When values names no column of the table, no statement runs; names that aren't columns are
    // ignored.
    if (used.empty())
        return;
    SQLite::Statement st(db, "UPDATE " + quoted(table.name) + " SET " + sets + " WHERE id = ?");
    int i = 1;
    for (const auto *c : used)
        bindTyped(st, i++, *c, values.value(c->name));
    st.bind(i, static_cast<int64_t>(id));
    st.exec();
}

int remove(SQLite::Database &db, const RealmTable &table, const QString &where, const QVariantList &binds)
{
    std::string sql = "DELETE FROM " + quoted(table.name);
    // An empty where deletes every row, which is how updateConfig clears its table.
    if (!where.isEmpty())
        sql += " WHERE " + where.toStdString();
    SQLite::Statement st(db, sql);
    for (int i = 0; i < binds.size(); ++i)
        bindPlain(st, i + 1, binds.at(i));
    return st.exec();
}

void removeId(SQLite::Database &db, const RealmTable &table, qint64 id)
{
    remove(db, table, QStringLiteral("id = ?"), {id});
}

qint64 count(SQLite::Database &db, const RealmTable &table)
{
    SQLite::Statement st(db, "SELECT count(*) FROM " + quoted(table.name));
    st.executeStep();
    return st.getColumn(0).getInt64();
}

bool hasColumn(SQLite::Database &db, const QString &table, const QString &column)
{
    return columnsOf(db, table).contains(column);
}

int userVersion(SQLite::Database &db)
{
    // user_version is the header integer that open() compares with schemaVersion; a new file reads
    // 0.
    SQLite::Statement st(db, "PRAGMA user_version");
    st.executeStep();
    return st.getColumn(0).getInt();
}

void showToast(const QString &text)
{
    Toast::showToast(text);
}

void reportFailure(const QString &tag, const QString &message, const QString &description)
{
    // The log gets the description alone, while the toast joins message and description with no
    // separator.
    addLog(tag, description);
    showToast(message + description);
}
} // namespace Realm

RealmStore::RealmStore(RealmConfig config)
    : m_config(std::move(config))
{
}

RealmStore::~RealmStore() = default;

void RealmStore::close()
{
    // Dropping the connection closes it; the next db() opens again, but a remembered open failure
    // still blocks that.
    m_db.reset();
}

SQLite::Database &RealmStore::db()
{
    open();
    return *m_db;
}

void RealmStore::openNow()
{
    try {
        // The failure is swallowed here because open() has already stored it; the next db()
        // rethrows it.
        open();
    } catch (const std::exception &) {
        // kept in m_openFailure; the first operation reports it
    }
}

void RealmStore::fail(const QString &tag, const QString &message, const QString &description, Report report)
{
    if (report == Report::LogAndToast)
        Realm::reportFailure(tag, message, description);
    else
        Realm::showToast(message + description);
}

void RealmStore::open()
{
    if (m_db)
        return;
    // A failed open is never retried, so the same description is thrown again for the life of this
    // object.
    if (m_openFailure)
        throw RealmError(*m_openFailure);
    try {
        m_path = Config::createRealmPath(m_config.fileName);
        auto db = std::make_unique<SQLite::Database>(m_path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Waits up to 5000 ms for another connection's lock instead of failing at once as busy.
        db->exec("PRAGMA busy_timeout = 5000");
        // Reading the header comes first: a file that is not a database fails here, untouched.
        const int version = Realm::userVersion(*db);
        // A newer file is refused before anything is written; for example, version 1006 against
        // schemaVersion 1005 fails here.
        if (version > m_config.schemaVersion)
            throw RealmError(QStringLiteral("schema version %1 of %2 is newer than %3")
                                 .arg(version)
                                 .arg(m_config.fileName)
                                 .arg(m_config.schemaVersion));
        // A lower version always upgrades. At the same version, an upgrade is needed only when a
        // table is missing or its column names differ from the config's.
        bool needsUpgrade = version < m_config.schemaVersion;
        for (const auto &table : m_config.tables) {
            if (needsUpgrade)
                break;
            if (!tableExists(*db, table.name)) {
                needsUpgrade = true;
                break;
            }
            QStringList have = columnsOf(*db, table.name);
            have.removeAll(QStringLiteral("id"));
            QStringList want;
            for (const auto &c : table.columns)
                want << c.name;
            // Sorting compares the names as sets, so a change in column order alone doesn't
            // trigger an upgrade.
            std::sort(have.begin(), have.end());
            std::sort(want.begin(), want.end());
            needsUpgrade = have != want;
        }
        if (needsUpgrade)
            upgrade(*db, version);
        // m_db is set only after full success, so a throw leaves the store closed.
        m_db = std::move(db);
    } catch (const std::exception &e) {
        m_openFailure = QString::fromUtf8(e.what());
        throw;
    }
}

void RealmStore::upgrade(SQLite::Database &db, int fileVersion)
{
    // Everything below, the version write included, commits together or rolls back when a
    // statement throws.
    SQLite::Transaction transaction(db);
    for (const auto &table : m_config.tables) {
        if (!tableExists(db, table.name)) {
            std::string sql = "CREATE TABLE " + quoted(table.name) + " (id INTEGER PRIMARY KEY";
            for (const auto &c : table.columns)
                sql += ", " + quoted(c.name) + " " + declaration(c);
            db.exec(sql + ")");
            continue;
        }
        const QStringList have = columnsOf(db, table.name);
        for (const auto &c : table.columns) {
            if (!have.contains(c.name))
                db.exec("ALTER TABLE " + quoted(table.name) + " ADD COLUMN " + quoted(c.name) + " " + declaration(c));
        }
    }
    // The migration runs only when the file's version is lower, not for a mere column mismatch at
    // the same version.
    if (m_config.migration && fileVersion < m_config.schemaVersion)
        m_config.migration(db, fileVersion);
    for (const auto &table : m_config.tables) {
        for (const QString &name : columnsOf(db, table.name)) {
            // Any column in the file that the table no longer lists, other than id, is dropped
            // together with its data.
            if (name != QStringLiteral("id") && !table.column(name))
                db.exec("ALTER TABLE " + quoted(table.name) + " DROP COLUMN " + quoted(name));
        }
    }
    // The version is written last, so a rolled-back upgrade keeps the old version and a later
    // store object tries the upgrade again.
    db.exec("PRAGMA user_version = " + std::to_string(m_config.schemaVersion));
    transaction.commit();
}
