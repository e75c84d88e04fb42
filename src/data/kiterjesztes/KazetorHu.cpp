// The loadable SQLite extension kazetor_hu: the program's Hungarian name
// order and case folding for other SQLite programs, so that the sqlite3
// shell can write to a shop's database and check it.
//
//   sqlite3 -cmd '.load ./libkazetor_hu' kazetor.db 'PRAGMA integrity_check'

#include "data/HunSqlite.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

// The entry SQLite derives from the file name libkazetor_hu.
extern "C" __attribute__((visibility("default"))) int
sqlite3_kazetorhu_init(sqlite3* db, char** pzErrMsg, const sqlite3_api_routines* pApi)
{
    SQLITE_EXTENSION_INIT2(pApi);
    const int rc = kz::data::hun::sqliteRegister(db);
    if (rc != SQLITE_OK && pzErrMsg)
        *pzErrMsg = sqlite3_mprintf("kazetor_hu: %s", sqlite3_errmsg(db));
    return rc;
}

// The generic entry, for a copy of the file under another name.
extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3* db, char** pzErrMsg, const sqlite3_api_routines* pApi)
{
    return sqlite3_kazetorhu_init(db, pzErrMsg, pApi);
}
