#include "data/HunSqlite.h"

#include "data/HunRend.h"

#include <QString>

// Built twice: into the program, linked with SQLite, and into the loadable
// extension, which reaches SQLite only through the routines the loading
// program hands it.
#ifdef KZ_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace kz::data::hun {

namespace {

QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

int collateHu(void* collator, int la, const void* a, int lb, const void* b)
{
    return compareUtf8(static_cast<UCollator*>(collator), static_cast<const char*>(a), la,
                       static_cast<const char*>(b), lb);
}

void closeHu(void* collator) { closeCollator(static_cast<UCollator*>(collator)); }

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The first column of the first row of `sql`.
int intValue(sqlite3* db, const char* sql, int* value)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            *value = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        }
    }
    const int fin = sqlite3_finalize(st);
    return rc == SQLITE_OK ? fin : rc;
}

int userVersion(sqlite3* db, int* value) { return intValue(db, "PRAGMA user_version", value); }

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

void deletePattern(void* p) { delete static_cast<QString*>(p); }

// like(pattern, value [, escape]) is what SQLite calls for "value LIKE pattern".
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e.at(0);
    }
    auto* pattern = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new QString(argText(argv[0]));
        sqlite3_set_auxdata(ctx, 0, pattern, deletePattern);
        pattern = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) { // SQLite may drop auxdata at once; match without the cache
            sqlite3_result_int(ctx, like(argText(argv[1]), argText(argv[0]), esc) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, like(argText(argv[1]), *pattern, esc) ? 1 : 0);
}

} // namespace

int sqliteRegister(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The collator is closed when the collation is replaced or the
    // connection closes, even when registering fails.
    int rc = sqlite3_create_collation_v2(db, kSqliteCollation, SQLITE_UTF8, newCollator(), collateHu, closeHu);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "like", 2, flags, nullptr, fnLike, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "like", 3, flags, nullptr, fnLike, nullptr, nullptr);
    return rc;
}

int sqliteOrderMark()
{
    const int mark = int(orderVersion() & 0x7FFFFFFF);
    return mark ? mark : 1;
}

int sqliteAlign(sqlite3* db)
{
    if (sqlite3_db_readonly(db, "main") != 0 || !sqlite3_get_autocommit(db))
        return SQLITE_OK;
    const int mark = sqliteOrderMark();
    int found = 0;
    int rc = userVersion(db, &found);
    if (rc != SQLITE_OK || found == mark)
        return rc;
    // A database without name columns (a new, empty one, or not the
    // program's) is left untouched: nothing in it is in the order.
    int hasNames = 0;
    rc = intValue(db, "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE instr(sql, 'COLLATE HU') > 0)", &hasNames);
    if (rc != SQLITE_OK || !hasNames)
        return rc;
    // Another program may have rebuilt them meanwhile: look again under the
    // write lock.
    rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return rc;
    rc = userVersion(db, &found);
    if (rc == SQLITE_OK && found != mark) {
        rc = exec(db, "REINDEX HU");
        if (rc == SQLITE_OK) {
            char* sql = sqlite3_mprintf("PRAGMA user_version = %d", mark);
            rc = sql ? exec(db, sql) : SQLITE_NOMEM;
            sqlite3_free(sql);
        }
    }
    if (rc == SQLITE_OK)
        rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        exec(db, "ROLLBACK");
    return rc;
}

} // namespace kz::data::hun
