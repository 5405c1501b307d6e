#pragma once
#include "base/json.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// The outcome of a box operation: a value, or the reason it failed.
template <typename T>
struct BoxResult
{
    std::optional<T> value;
    QString error;
    bool ok() const { return error.isEmpty(); }
    static BoxResult failure(const QString &why) { return {std::nullopt, why}; }
};

struct BoxStatus
{
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// A named, ordered collection of JSON values in an SQLite file of its own
// (<box directory>/<name>.box). A value is stored with its type name (empty for
// plain JSON) and read back through the reader registered under that name.
// Opened at its first operation and kept open for the run. Every operation
// reports its failure instead of throwing.
class KeyValueBox
{
public:
    explicit KeyValueBox(QString name);
    ~KeyValueBox();
    KeyValueBox(const KeyValueBox &) = delete;
    KeyValueBox &operator=(const KeyValueBox &) = delete;

    QString name() const { return m_name; }
    bool isOpen() const { return m_db != nullptr; }

    BoxResult<qsizetype> length();
    // Values at positions [0, end), in stored order; end beyond the length gives all.
    BoxResult<std::vector<Json>> valuesUpTo(qsizetype end);
    BoxResult<std::vector<Json>> values();
    // The value at a position; a position outside the box is a failure.
    BoxResult<Json> valueAt(qsizetype index);
    BoxStatus clear();
    BoxStatus add(const Json &value, const QString &typeName = {});
    BoxStatus addAll(const std::vector<Json> &values, const QString &typeName = {});
    // Clear and add all in one transaction: on any failure the old content stays.
    BoxStatus rewrite(const std::vector<Json> &values, const QString &typeName = {});

    // Closes the file; the next operation opens it again (directory changes, tests).
    void close();

private:
    QString open();
    BoxStatus insertAll(const std::vector<Json> &values, const QString &typeName, bool clearFirst);

    QString m_name;
    std::unique_ptr<SQLite::Database> m_db;
};

// The three boxes of the download lists.
class FStrorage
{
public:
    using Reader = std::function<Json(const Json &)>;

    // Set by start-up to the documents folder before any box is used; a box used
    // before that fails to open. Changing it closes the open boxes.
    static void setDirectory(const QString &directory);
    static QString directory();

    // A reader turns the stored JSON of its type into the value handed out; it may
    // throw to reject a value. Reading a value whose type has no reader fails.
    static void registerReader(const QString &typeName, Reader reader);
    static const Reader *reader(const QString &typeName);

    static KeyValueBox &videoWaitBox(); // "vwb": the wait list, TaskInfo values
    static KeyValueBox &videoLoadBox(); // "vlb": the running set, TaskInfo values
    static KeyValueBox &allLoadBox(); // "downloadBox": one map mainUrl -> name, at position 0

    static inline const QString taskInfoType = QStringLiteral("TaskInfo");
    static inline const QString tsInfoType = QStringLiteral("TSInfo");
    static inline const QString videoHostSourceType = QStringLiteral("VideoHostSource");
    static inline const QString videoDetailModelType = QStringLiteral("VideoDetailModel");
};
