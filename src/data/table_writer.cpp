#include "data/table_writer.h"

#include "data/jet_error.h"
#include "data/sql_connection.h"

namespace zelsap {

namespace {

SqlConnection& connectionOf(Database& db)
{
    // A closed Database fails with ObjectInvalid before any handle is touched.
    if (!db.isOpen())
        throw jetError(jet_error::ObjectInvalid);
    return embeddedConnection(db);
}

// Prepares a plain SQLite text (no dialect: names here are the file's own).
sqlite3_stmt* prepared(SqlConnection& connection, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    // Passing the byte length makes SQLite parse the whole text rather than stop at the first NUL.
    const int rc = sqlite3_prepare_v2(connection.handle(), sql.c_str(), static_cast<int>(sql.size()), &statement,
                                      nullptr);
    if (rc != SQLITE_OK)
        throw connection.errorOf(rc);
    return statement;
}

std::string columnText(sqlite3_stmt* statement, int index)
{
    const unsigned char* text = sqlite3_column_text(statement, index);
    // A NULL column gives an empty string.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Runs a query and hands each row to `row`; the statement is finalised.
template <typename Row>
void eachRow(Database& db, const std::string& sql, Row row)
{
    SqlConnection& connection = connectionOf(db);
    sqlite3_stmt* statement = prepared(connection, sql);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    // The statement is finalised before a failing step code is turned into an error, so it is
    // freed on both paths.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw connection.errorOf(rc);
}

std::string columnDefinition(const ColumnInfo& column)
{
    // {"Preis", "REAL", true} gives "Preis" REAL NOT NULL; an empty type adds no type at all.
    return quotedName(column.name) + (column.type.empty() ? "" : " " + column.type) +
           (column.notNull ? " NOT NULL" : "");
}

void bindValue(sqlite3_stmt* statement, int index, const StoredValue& value)
{
    // SQLITE_STATIC lets SQLite read the caller's buffer in place, so the value must stay alive
    // until the step; insert keeps `values` alive through sqlite3_step. std::monostate binds as
    // NULL.
    if (const auto* number = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(statement, index, *number);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_bind_double(statement, index, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else if (const auto* bytes = std::get_if<Bytes>(&value))
        // A zero-length BLOB is a BLOB, not NULL: bind it as zeroblob.
        bytes->empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                       : sqlite3_bind_blob(statement, index, bytes->data(), static_cast<int>(bytes->size()),
                                           SQLITE_STATIC);
    else
        sqlite3_bind_null(statement, index);
}

} // namespace

std::string quotedName(const std::string& name)
{
    // a"b becomes "a""b", so the name can never end the quoted identifier early.
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::vector<std::string> tableNames(Database& db)
{
    std::vector<std::string> names;
    // The underscore is escaped because LIKE otherwise reads '_' as any single byte; only names
    // beginning with the literal "sqlite_" are excluded.
    eachRow(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                "ORDER BY rowid",
            [&](sqlite3_stmt* row) { names.push_back(columnText(row, 0)); });
    return names;
}

std::vector<ColumnInfo> tableColumns(Database& db, const std::string& table)
{
    std::vector<ColumnInfo> columns;
    eachRow(db, "PRAGMA table_info(" + quotedName(table) + ")", [&](sqlite3_stmt* row) {
        // In table_info, column 1 is the name, 2 the declared type and 3 the not-null flag.
        columns.push_back({columnText(row, 1), columnText(row, 2), sqlite3_column_int(row, 3) != 0});
    });
    return columns;
}

void createTable(Database& db, const std::string& table, const std::vector<ColumnInfo>& columns)
{
    std::string sql = "CREATE TABLE " + quotedName(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + columnDefinition(columns[i]);
    connectionOf(db).runDirect(sql + ")");
}

void addColumn(Database& db, const std::string& table, const ColumnInfo& column)
{
    connectionOf(db).runDirect("ALTER TABLE " + quotedName(table) + " ADD COLUMN " + columnDefinition(column));
}

std::int64_t countRows(Database& db, const std::string& table)
{
    std::int64_t count = 0;
    // count(*) yields one row, so the lambda runs once even for an empty table.
    eachRow(db, "SELECT count(*) FROM " + quotedName(table),
            [&](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); });
    return count;
}

RowInserter::RowInserter(Database& db, const std::string& table, const std::vector<std::string>& columns) : db_(db)
{
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + quotedName(columns[i]);
        marks += i ? ", ?" : "?";
    }
    // For columns {a, b} this gives INSERT INTO "t" ("a", "b") VALUES (?, ?); with no columns,
    // each row takes only the defaults.
    const std::string sql = columns.empty() ? "INSERT INTO " + quotedName(table) + " DEFAULT VALUES"
                                            : "INSERT INTO " + quotedName(table) + " (" + names + ") VALUES (" +
                                                  marks + ")";
    statement_ = prepared(connectionOf(db_), sql);
}

RowInserter::~RowInserter() { sqlite3_finalize(statement_); }

void RowInserter::insert(const std::vector<StoredValue>& values)
{
    // SQLite's parameters are numbered from 1, so value i goes to parameter i + 1.
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(statement_, static_cast<int>(i) + 1, values[i]);
    const int rc = sqlite3_step(statement_);
    if (rc != SQLITE_DONE) {
        // The error is built before the reset, so the connection's message still describes this
        // step's failure.
        RuntimeError error = connectionOf(db_).errorOf(rc);
        sqlite3_reset(statement_);
        throw error;
    }
    // The reset lets the same prepared statement run again for the next row.
    sqlite3_reset(statement_);
}

} // namespace zelsap
