/*
 * Implements the play memory helpers with raw SQL on a table's lastModifiedAt and id columns.
 */
#include "storage/play_memory.h"

#include <QDateTime>

namespace PlayMemory {
qint64 stamp(SQLite::Database &db, const RealmTable &table)
{
    SQLite::Statement st(db, "SELECT MAX(\"lastModifiedAt\") FROM \"" + table.name.toStdString() + "\"");
    qint64 newest = 0;
    if (st.executeStep() && !st.getColumn(0).isNull())
        newest = st.getColumn(0).getInt64();
    // With the newest stamp at 5000 and the clock at 4990, this gives 5001; an empty table reads
    // NULL, which keeps newest at 0.
    return std::max(QDateTime::currentMSecsSinceEpoch(), newest + 1);
}

void prune(SQLite::Database &db, const RealmTable &table, qint64 limit)
{
    SQLite::Transaction tx(db);
    const qint64 excess = Realm::count(db, table) - limit;
    if (excess > 0) {
        const std::string name = "\"" + table.name.toStdString() + "\"";
        // Deletes the oldest rows first, ties broken by id: a count of 203 with limit 200 deletes
        // three rows.
        SQLite::Statement st(db, "DELETE FROM " + name + " WHERE id IN (SELECT id FROM " + name
                                     + " ORDER BY \"lastModifiedAt\", id LIMIT ?)");
        st.bind(1, static_cast<int64_t>(excess));
        st.exec();
    }
    tx.commit();
}
} // namespace PlayMemory
