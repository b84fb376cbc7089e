#include "data/engine_version.h"

#include <sqlite3.h>

namespace zelsap {

// SQLCipher names its version only to a connection.
std::string engineVersion()
{
    std::string cipher = "unbekannt";
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            cipher = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    // Runs even when the open failed, since sqlite3_open can still return a handle, and closing a
    // null handle does nothing.
    sqlite3_close(db);
    return "SQLCipher " + cipher + " (SQLite " + sqlite3_libversion() + ")";
}

} // namespace zelsap
