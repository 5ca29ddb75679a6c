// The `lg` collation as a loadable SQLite extension, so that the sqlite3 shell and any other
// SQLite program can sort, compare and insert on the books:
//   sqlite3 -cmd ".load /path/to/lgcollate" lg1.mdb
// It compares exactly as the program does: both are built from platform/text/LgCollation.cpp.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/text/LgCollation.h"

namespace {

int Compare(void*, int n1, const void* a, int n2, const void* b) { return plat::LgCompareUtf8(n1, a, n2, b); }

}  // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_lgcollate_init(sqlite3* db, char** error,
                                                                             const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    plat::GbkCodeTable();  // built once here rather than inside the first sort
    return sqlite3_create_collation(db, "lg", SQLITE_UTF8, nullptr, Compare);
}
