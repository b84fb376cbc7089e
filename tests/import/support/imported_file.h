#pragma once
// An Access test file imported into a new client database, and a plain
// look into the result.
#include "import/access_import.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelsap::test {

class QuietObserver : public ImportObserver {
public:
    void tableImported(const std::string&, std::int64_t) override {}
    bool cancelled() override { return false; }
};

// Imports the file into <scratch>/<folder>/<file>.db and returns its path.
std::filesystem::path importedCopy(const std::filesystem::path& mdb, const std::string& folder,
                                   ImportReport* report = nullptr);

// A client database opened with the password, read-only.
class PlainDb {
public:
    explicit PlainDb(const std::filesystem::path& path);
    ~PlainDb();
    PlainDb(const PlainDb&) = delete;
    PlainDb& operator=(const PlainDb&) = delete;

    sqlite3_stmt* query(const std::string& sql); // finalised by the next query and the destructor
    // The first column of each row as text; NULL as "<NULL>".
    std::vector<std::string> texts(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace zelsap::test
