#pragma once
// What a database file holds, read straight through SQLite: the result of
// its integrity check and every row of every table, so that a test can
// say "the file is whole and holds exactly this".
#include <map>
#include <string>
#include <vector>

namespace zelsap::test {

struct DatabaseContent {
    std::string integrity;                                   // "ok" when whole
    std::map<std::string, std::vector<std::string>> tables;  // rows in rowid order, fields joined by "|"
};

// Opens the file as the next run would (with the key when `password` is not
// empty), so a journal of a failed transaction is rolled back first;
// integrity names the failure when the file cannot be read at all.
DatabaseContent databaseContent(const std::string& path, const std::string& password);

} // namespace zelsap::test
