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
int sqliteRegister(sqlite3* db);

} // namespace kz::data::hun
