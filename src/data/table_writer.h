#pragma once
// Plain table operations for filling a new database in bulk (the Access
// import): the tables and columns it has, new tables and columns, and rows
// inserted by column with SQLite's own storage classes, BLOBs included.
// Names are always quoted, so a name taken from a foreign file cannot
// change what a statement does.
#include "data/database.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sqlite3_stmt;

namespace zelsap {

using Bytes = std::vector<unsigned char>;
// A value as SQLite stores it: NULL, integer, real, text, BLOB.
using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string, Bytes>;

struct ColumnInfo {
    std::string name;
    std::string type; // as declared: INTEGER, REAL, TEXT, DATE, BLOB
    bool notNull = false;
};

// "name" with inner quotes doubled.
std::string quotedName(const std::string& name);

// The tables of the database (not SQLite's own), in the order created.
std::vector<std::string> tableNames(Database& db);
std::vector<ColumnInfo> tableColumns(Database& db, const std::string& table);
void createTable(Database& db, const std::string& table, const std::vector<ColumnInfo>& columns);
void addColumn(Database& db, const std::string& table, const ColumnInfo& column);
std::int64_t countRows(Database& db, const std::string& table);

// INSERT of whole rows into the named columns of one table, prepared once.
class RowInserter {
public:
    RowInserter(Database& db, const std::string& table, const std::vector<std::string>& columns);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // One value per column, in the order given to the constructor. Errors
    // of the engine (constraints, a full disk) as RuntimeError.
    void insert(const std::vector<StoredValue>& values);

private:
    Database db_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace zelsap
