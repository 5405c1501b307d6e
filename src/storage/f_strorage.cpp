/*
 * Keeps ordered lists of JSON values, each list in its own SQLite file named after its box inside
 * one shared directory. A KeyValueBox opens its file lazily at the start of every operation
 * through open(), which creates the directory, the file and the entries table on first use and
 * refuses files of a newer format. Reads decode each row through readStored, which uses the reader
 * registered for the row's type name; every write goes through insertAll in one transaction.
 * FStrorage holds the directory setting, the reader registry and three process-wide boxes, and it
 * closes those boxes on a directory change so that each reopens under the new path.
 */
#include "storage/f_strorage.h"

#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <SQLiteCpp/SQLiteCpp.h>
#include <exception>
#include <limits>

namespace {
Q_LOGGING_CATEGORY(lcBox, "vorna.storage")

constexpr int boxFormatVersion = 1;

// Function-local static, so it exists before any box is used; it stays empty until setDirectory
// runs, and open() treats an empty value as an error.
QString &boxDirectory()
{
    static QString dir;
    return dir;
}

// Maps a type name to its reader; QHash::insert replaces an earlier reader of the same name, so
// the last registration wins.
QHash<QString, FStrorage::Reader> &readers()
{
    static QHash<QString, FStrorage::Reader> map;
    return map;
}

QString describe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Any throw here is caught by the calling read and becomes its failure message: bad JSON text, a
// type with no reader, or a reader rejecting the value. An empty type name returns the parsed JSON
// untouched, which is how values added without a type come back.
Json readStored(const std::string &typeName, const std::string &text)
{
    Json value = Json::parse(text);
    if (typeName.empty())
        return value;
    const QString type = QString::fromStdString(typeName);
    const FStrorage::Reader *reader = FStrorage::reader(type);
    if (!reader)
        throw std::runtime_error("no reader registered for type " + typeName);
    return (*reader)(value);
}
} // namespace

KeyValueBox::KeyValueBox(QString name)
    : m_name(std::move(name))
{
}

KeyValueBox::~KeyValueBox() = default;

void KeyValueBox::close()
{
    m_db.reset();
}

// Returns an empty string on success and a reason otherwise; an already open box does nothing, so
// every operation can call it first. For directory /d and name vwb the file is /d/vwb.box.
QString KeyValueBox::open()
{
    if (m_db)
        return {};
    const QString dir = boxDirectory();
    if (dir.isEmpty())
        return QStringLiteral("box directory is not set");
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create box directory ") + dir;
    const QString path = dir + QLatin1Char('/') + m_name + QStringLiteral(".box");
    try {
        auto db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Waits up to 5000 ms for a lock held by another connection before a statement fails.
        db->setBusyTimeout(5000);
        // user_version is 0 in a fresh file. Above boxFormatVersion the file is left untouched and
        // the box stays closed; below it the table is created and the version raised in one
        // transaction, so the file never gets a table without the version mark.
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        if (version > boxFormatVersion)
            return QStringLiteral("box %1 has a newer format (%2)").arg(m_name).arg(version);
        if (version < boxFormatVersion) {
            SQLite::Transaction tx(*db);
            db->exec("CREATE TABLE IF NOT EXISTS entries (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "type TEXT NOT NULL, value TEXT NOT NULL)");
            db->exec("PRAGMA user_version = " + std::to_string(boxFormatVersion));
            tx.commit();
        }
        // Assigned only after every check has passed, so an early return or an exception leaves
        // m_db null and the next operation tries the open again.
        m_db = std::move(db);
        return {};
    } catch (const std::exception &e) {
        qCWarning(lcBox) << "box" << m_name << "cannot be opened:" << e.what();
        return describe(e);
    }
}

BoxResult<qsizetype> KeyValueBox::length()
{
    if (QString why = open(); !why.isEmpty())
        return BoxResult<qsizetype>::failure(why);
    try {
        return {m_db->execAndGet("SELECT COUNT(*) FROM entries").getInt64(), {}};
    } catch (const std::exception &e) {
        return BoxResult<qsizetype>::failure(describe(e));
    }
}

BoxResult<std::vector<Json>> KeyValueBox::valuesUpTo(qsizetype end)
{
    using R = BoxResult<std::vector<Json>>;
    // Rejected up front because SQLite reads a negative LIMIT as no limit, which would return
    // every row.
    if (end < 0)
        return R::failure(QStringLiteral("negative end position"));
    if (QString why = open(); !why.isEmpty())
        return R::failure(why);
    try {
        // seq comes from AUTOINCREMENT, so ordering by it gives insertion order and numbers of
        // deleted rows are not reused.
        SQLite::Statement query(*m_db, "SELECT type, value FROM entries ORDER BY seq LIMIT ?");
        query.bind(1, static_cast<int64_t>(end));
        std::vector<Json> out;
        // One row that fails to decode throws out of the loop, so the caller gets a failure and
        // none of the rows read before it.
        while (query.executeStep())
            out.push_back(readStored(query.getColumn(0).getString(), query.getColumn(1).getString()));
        return {std::move(out), {}};
    } catch (const std::exception &e) {
        return R::failure(describe(e));
    }
}

BoxResult<std::vector<Json>> KeyValueBox::values()
{
    // The largest int64 as LIMIT means every row.
    return valuesUpTo(std::numeric_limits<int64_t>::max());
}

BoxResult<Json> KeyValueBox::valueAt(qsizetype index)
{
    using R = BoxResult<Json>;
    if (index < 0)
        return R::failure(QStringLiteral("position %1 is outside the box").arg(index));
    if (QString why = open(); !why.isEmpty())
        return R::failure(why);
    try {
        // OFFSET counts from zero in seq order: index 2 yields the third stored value; an index at
        // or past the length yields no row.
        SQLite::Statement query(*m_db, "SELECT type, value FROM entries ORDER BY seq LIMIT 1 OFFSET ?");
        query.bind(1, static_cast<int64_t>(index));
        if (!query.executeStep())
            return R::failure(QStringLiteral("position %1 is outside the box").arg(index));
        return {readStored(query.getColumn(0).getString(), query.getColumn(1).getString()), {}};
    } catch (const std::exception &e) {
        return R::failure(describe(e));
    }
}

// The optional delete and every insert share one transaction; if any step throws, the uncommitted
// Transaction rolls back when it leaves scope, so the box keeps its previous content. Each value
// is stored as its dump() text under the same type name, and the statement is reset after each row
// so it can be bound again.
BoxStatus KeyValueBox::insertAll(const std::vector<Json> &values, const QString &typeName, bool clearFirst)
{
    if (QString why = open(); !why.isEmpty())
        return {why};
    try {
        SQLite::Transaction tx(*m_db);
        if (clearFirst)
            m_db->exec("DELETE FROM entries");
        SQLite::Statement insert(*m_db, "INSERT INTO entries (type, value) VALUES (?, ?)");
        const std::string type = typeName.toStdString();
        for (const Json &value : values) {
            insert.bind(1, type);
            insert.bind(2, value.dump());
            insert.exec();
            insert.reset();
        }
        tx.commit();
        return {};
    } catch (const std::exception &e) {
        qCWarning(lcBox) << "box" << m_name << "write failed:" << e.what();
        return {describe(e)};
    }
}

BoxStatus KeyValueBox::clear()
{
    // An empty list with clearFirst deletes every row and inserts none; the type name is never
    // used.
    return insertAll({}, {}, true);
}

BoxStatus KeyValueBox::add(const Json &value, const QString &typeName)
{
    return insertAll({value}, typeName, false);
}

BoxStatus KeyValueBox::addAll(const std::vector<Json> &values, const QString &typeName)
{
    return insertAll(values, typeName, false);
}

BoxStatus KeyValueBox::rewrite(const std::vector<Json> &values, const QString &typeName)
{
    return insertAll(values, typeName, true);
}

// Setting the same directory again keeps open boxes open. Otherwise the three boxes are closed, so
// each reopens its file under the new directory at its next operation; a box never used before is
// created by this call and its close() does nothing.
void FStrorage::setDirectory(const QString &directory)
{
    if (boxDirectory() == directory)
        return;
    boxDirectory() = directory;
    videoWaitBox().close();
    videoLoadBox().close();
    allLoadBox().close();
}

QString FStrorage::directory()
{
    return boxDirectory();
}

void FStrorage::registerReader(const QString &typeName, Reader reader)
{
    readers().insert(typeName, std::move(reader));
}

// Returns a pointer to the entry held in the map, or nullptr when nothing is registered under that
// name.
const FStrorage::Reader *FStrorage::reader(const QString &typeName)
{
    const auto it = readers().constFind(typeName);
    return it == readers().constEnd() ? nullptr : &it.value();
}

// Each box is a function-local static created on its first call; its name fixes the file name, so
// changing the string would open a different file.
KeyValueBox &FStrorage::videoWaitBox()
{
    static KeyValueBox box(QStringLiteral("vwb"));
    return box;
}

KeyValueBox &FStrorage::videoLoadBox()
{
    static KeyValueBox box(QStringLiteral("vlb"));
    return box;
}

KeyValueBox &FStrorage::allLoadBox()
{
    static KeyValueBox box(QStringLiteral("downloadBox"));
    return box;
}
