/*
 * Opens a database file with SQLite directly, runs its integrity check and reads every table into
 * rows of text, each result row joined into one string with "|" between fields. Failures to open
 * or to prepare a statement are put into the result as text, not thrown, so a test's comparison
 * shows them.
 */
#include "support/database_content.h"

#include <sqlcipher/sqlite3.h>

namespace zelsap::test {
namespace {

std::vector<std::vector<std::string>> rowsOf(sqlite3* db, const std::string& sql)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return {{std::string("prepare failed: ") + sqlite3_errmsg(db)}};
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            // SQL NULL becomes the word Null while an empty string stays empty, so the two differ.
            row.emplace_back(text ? text : "Null");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

std::string joined(const std::vector<std::string>& fields)
{
    std::string out;
    for (const std::string& field : fields)
        out += (out.empty() ? "" : "|") + field;
    return out;
}

} // namespace

DatabaseContent databaseContent(const std::string& path, const std::string& password)
{
    DatabaseContent content;
    sqlite3* db = nullptr;
    // Read-write, as the next run opens it: a journal left by a failed
    // transaction is rolled back first.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure, so the message is read from it
        // and it is closed.
        content.integrity = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return content;
    }
    // The key is set right after opening, before the first statement reads the file.
    if (!password.empty())
        sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    for (const auto& row : rowsOf(db, "PRAGMA integrity_check"))
        content.integrity += (content.integrity.empty() ? "" : "; ") + joined(row);
    // Table names are put in double quotes so any name is taken as an identifier; a table without
    // rowid would show up as a "prepare failed" row.
    for (const auto& table : rowsOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        for (const auto& row : rowsOf(db, "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid"))
            content.tables[table[0]].push_back(joined(row));
    sqlite3_close(db);
    return content;
}

} // namespace zelsap::test
