/*
 * Imports Access test files into new client databases and reads the results back for the tests.
 * importedCopy runs importTables with an observer that never cancels and returns the output path.
 * PlainDb opens that output read-only and keys it with the same password. It holds one prepared
 * statement at a time, which the next query or the destructor finalises.
 */
#include "support/imported_file.h"

#include "data/client_connection.h"
#include "import/mdb_source.h"

#include <stdexcept>

namespace zelsap::test {

namespace fs = std::filesystem;

fs::path importedCopy(const fs::path& mdb, const std::string& folder, ImportReport* report)
{
    const fs::path dir = fs::path(ZELSAP_TEST_TMP) / folder;
    fs::create_directories(dir);
    const fs::path out = dir / (mdb.filename().string() + ".db");
    // Removes any result of an earlier run, so the import never starts on an existing file.
    fs::remove(out);
    MdbSource source(mdb.string(), readJetHeader(mdb.string()));
    QuietObserver quiet;
    const ImportReport done = importTables(source, out.string(), {databasePassword()}, quiet);
    if (report)
        *report = done;
    return out;
}

PlainDb::PlainDb(const fs::path& path)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("kann nicht öffnen: " + path.string());
    const std::string password = databasePassword();
    sqlite3_key(db_, password.data(), static_cast<int>(password.size()));
}

PlainDb::~PlainDb()
{
    sqlite3_finalize(statement_);
    sqlite3_close(db_);
}

sqlite3_stmt* PlainDb::query(const std::string& sql)
{
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    return statement_;
}

std::vector<std::string> PlainDb::texts(const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3_stmt* statement = query(sql);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // NULL becomes a marker text, so tests can tell it apart from empty text.
        out.push_back(text ? reinterpret_cast<const char*>(text) : "<NULL>");
    }
    return out;
}

} // namespace zelsap::test
