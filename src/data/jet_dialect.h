#pragma once
// The Jet SQL dialect on SQLite and on PostgreSQL: the one place that knows
// what differs. A Jet text is rewritten (isnull(x), DELETE * FROM, TRANSFORM
// ... PIVOT ... IN (...), Jet type names in CREATE TABLE, a trailing
// semicolon; on the server also names in brackets, DateValue, Int and Jet's
// floating-point division) and its literal numbers and texts are lifted into
// parameters, so that texts differing only in their literals share one
// prepared statement.
#include "values/variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace zelsap {

enum class SqlDialect { Sqlite, Postgres };

struct TranslatedSql {
    std::string sql;                // SQLite text with ?, PostgreSQL text with $n for the lifted literals
    std::vector<Variant> parameters; // Long, Double or String, in order
    // The single table of a plain "SELECT list FROM table [WHERE] [ORDER BY]",
    // empty otherwise: such a query is updatable.
    std::string updatableTable;
    std::string selectList;         // its select list as written
    std::string rowidSql;           // sql with the rowid as last column, when updatable (SQLite)
    std::string fromClause;         // sql from its FROM on, when updatable
    // PostgreSQL: the parameters that are the text of a DateValue, turned
    // into dates when they are bound.
    std::vector<std::size_t> dateValueParameters;
    bool isQuery = false;           // returns rows (SELECT or TRANSFORM)
    bool isDropTable = false;       // for error 3376
    bool isCreateTable = false;     // for error 3010
};

// Error 3075 for a text the dialect cannot take apart (unbalanced
// parentheses or quotes, TRANSFORM without PIVOT ... IN), 3142 for text
// after the statement's end.
TranslatedSql translateJetSql(std::string_view jetSql, SqlDialect dialect = SqlDialect::Sqlite);

// The date of a DateValue text: the regional short date, or ISO.
std::optional<Date> jetDateValue(std::string text);

// Registers DateValue (regional short date or ISO text -> ISO date) and
// Int (Jet's: toward minus infinity, a real) on a connection.
void registerJetFunctions(sqlite3* db);

} // namespace zelsap
