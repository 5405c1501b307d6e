#pragma once
#include "storage/realm_store.h"

// What the capped, keyed stores of play memory share (positions, play
// indices, skip sections): one entry per key, stamped at each write, newest
// `limit` kept.
namespace PlayMemory {
// Milliseconds since the epoch, never below the newest stamp in the table, so
// that the last write is the newest also when writes share a millisecond or
// the clock steps back.
qint64 stamp(SQLite::Database &db, const RealmTable &table);
// Counts and deletes the oldest beyond `limit` in one transaction.
void prune(SQLite::Database &db, const RealmTable &table, qint64 limit);
} // namespace PlayMemory
