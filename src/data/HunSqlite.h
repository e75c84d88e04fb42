#pragma once
// The Hungarian name order and case folding on an SQLite connection: the
// collation HU of the name columns and the functions upper, lower and like.
// The program registers them on each of its connections, and the loadable
// extension kazetor_hu does the same for any other SQLite program (the
// sqlite3 shell), so both see one order and the same indexes stay valid.

struct sqlite3;

namespace kz::data::hun {

// Name of the collation the name columns are declared with.
inline constexpr const char* kSqliteCollation = "HU";

// Registers the collation and the functions on `db`; an SQLite result code.
// Each registration compares with a collator of its own.
int sqliteRegister(sqlite3* db);

// The mark of the order a database's name indexes were built in, kept as
// its PRAGMA user_version (0 in a database that has none yet): taken from
// ICU's version of the Hungarian collator, never 0.
int sqliteOrderMark();

// Brings the name indexes of `db`, on which sqliteRegister() has run, into
// the order: when the database has name columns (collation HU) and its mark
// is not the order's, rebuilds every index with the collation HU and stores
// the order's mark, in one write transaction. A read-only connection, one
// inside a transaction, and a database without name columns are left as
// they are (a new database stores the mark as its tables are created). An
// SQLite result code; on an error the database is unchanged and the next
// connection tries again.
int sqliteAlign(sqlite3* db);

} // namespace kz::data::hun
