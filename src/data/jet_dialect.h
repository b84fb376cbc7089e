#pragma once
// The Jet SQL dialect on SQLite: the one place that knows what differs.
// A Jet text is rewritten (isnull(x), DELETE * FROM, TRANSFORM ... PIVOT
// ... IN (...), Jet type names in CREATE TABLE, a trailing semicolon) and
// its literal numbers and texts are lifted into parameters, so that texts
// differing only in their literals share one prepared statement.
#include "common/variant.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace zelsap {

struct TranslatedSql {
    std::string sql;                // SQLite text with ? for the lifted literals
    std::vector<Variant> parameters; // Long, Double or String, in order
    // The single table of a plain "SELECT list FROM table [WHERE] [ORDER BY]",
    // empty otherwise: such a query is updatable.
    std::string updatableTable;
    std::string selectList;         // its select list as written
    std::string rowidSql;           // sql with the rowid as last column, when updatable
    bool isQuery = false;           // returns rows (SELECT or TRANSFORM)
    bool isDropTable = false;       // for error 3376
    bool isCreateTable = false;     // for error 3010
};

// Error 3075 for a text the dialect cannot take apart (unbalanced
// parentheses or quotes, TRANSFORM without PIVOT ... IN), 3142 for text
// after the statement's end.
TranslatedSql translateJetSql(std::string_view jetSql);

// Registers DateValue (regional short date or ISO text -> ISO date) and
// Int (Jet's: toward minus infinity, a real) on a connection.
void registerJetFunctions(sqlite3* db);

} // namespace zelsap
