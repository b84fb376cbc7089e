// Recordsets on the server: read whole with the key of their table, and
// written back by that key.
#include "data/jet_error.h"
#include "data/postgres/pg_connection.h"
#include "data/postgres/pg_dialect.h"
#include "data/recordset_open.h"
#include "data/recordset_state.h"

#include <cstdlib>

namespace zelsap {

namespace {

// Type numbers of the server's built-in types.
enum : Oid { Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701, DateType = 1082,
             Timestamp = 1114, TimestampTz = 1184, NumericType = 1700 };

// A value as the embedded engine gives it: whole numbers as Long (Double
// beyond 32 bits), every other number as Double, dates as Date.
Variant readValue(const PGresult* result, int row, int column)
{
    // Tested first because a null field's text is empty and would otherwise parse as zero or an
    // empty string.
    if (PQgetisnull(result, row, column))
        return Variant::null();
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    // The server's text form of a boolean is "t" or "f", so this gives 1 or 0.
    case Bool: return integerField(text[0] == 't' ? 1 : 0);
    case Int2:
    case Int4:
    case Int8: return integerField(std::strtoll(text, nullptr, 10));
    case Float4:
    case Float8:
    // Numeric values are parsed into a double, so digits beyond a double's precision are lost; for
    // example "12.50" becomes 12.5.
    case NumericType: return Variant(std::strtod(text, nullptr));
    case DateType:
    case Timestamp:
    // Only the first ten characters, the date part, are kept, so the time and zone of timestamps
    // are dropped.
    case TimestampTz: return textField(std::string(text).substr(0, 10), ColumnKind::Date);
    // Other types keep their text at its full reported length, including any zero bytes inside it.
    default: return Variant(std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column))));
    }
}

std::string quotedList(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + serverQuotedName(name);
    return out;
}

// Parameters are numbered from firstParameter; with key {a, b} and firstParameter 3 this gives "a"
// = $3 AND "b" = $4 (names quoted).
std::string keyCondition(const std::vector<std::string>& key, std::size_t firstParameter)
{
    std::string out;
    for (std::size_t k = 0; k < key.size(); ++k)
        out += (k ? " AND " : "") + serverQuotedName(key[k]) + " = $" + std::to_string(firstParameter + k);
    return out;
}

// Names and source columns of the result's fields; the texts that write a
// row are kept while they stay the same.
void describe(Recordset::State& s, const PGresult* result, int fields, const PgConnection::Table* table)
{
    std::vector<std::string> names, sources;
    for (int c = 0; c < fields; ++c) {
        names.emplace_back(PQfname(result, c));
        // PQftablecol gives the field's 1-based column number in its table, or 0 when it is not a
        // plain column; such fields, and fields of an unknown table, take the result's own field
        // name as their source.
        const int column = PQftablecol(result, c);
        const bool own = table && column > 0 && static_cast<std::size_t>(column) <= table->columns.size();
        sources.push_back(own ? table->columns[static_cast<std::size_t>(column) - 1] : names.back());
    }
    // When names and sources are unchanged, the cached insert, update and fetch texts stay valid
    // and are kept; otherwise they are cleared here so that they get built again.
    if (names == s.names && sources == s.sourceColumns)
        return;
    s.names = std::move(names);
    s.sourceColumns = std::move(sources);
    s.kinds.assign(s.names.size(), ColumnKind::Plain);
    s.index.clear();
    for (std::size_t c = 0; c < s.names.size(); ++c)
        s.index.emplace(foldFieldName(s.names[c]), static_cast<std::int32_t>(c)); // the first of equal names wins
    s.insertSql.clear();
    s.updateSql.clear();
    s.fetchSql.clear();
    s.recentNames = {};
}

std::vector<Variant> rowOf(const PGresult* result, int row, int from, int to)
{
    std::vector<Variant> values;
    for (int c = from; c < to; ++c)
        values.push_back(readValue(result, row, c));
    return values;
}

} // namespace

// A table with a key makes the recordset updatable: the key columns are added after the select
// list, so the trailing fields hold each row's key. For example, a three-column list with a
// one-column key reads four fields: fields is 3, and field 3 goes to s.keys.
void PgConnection::load(Recordset::State& s)
{
    const Table* edited = nullptr;
    if (!s.sql.updatableTable.empty()) {
        const Table& info = table(s.sql.updatableTable);
        if (!info.key.empty())
            edited = &info;
    }
    s.updatable = edited != nullptr;
    const std::string text =
        edited ? "SELECT " + s.sql.selectList + ", " + quotedList(edited->key) + " " + s.sql.fromClause : s.sql.sql;
    const Answer answer = query(text, s.sql.parameters, &s.sql);
    const PGresult* result = answer.result;
    const int trailing = edited ? static_cast<int>(edited->key.size()) : 0;
    const int fields = PQnfields(result) - trailing;
    // The table is passed whenever one is named, even without a key, so the source columns are
    // still mapped.
    describe(s, result, fields, s.sql.updatableTable.empty() ? nullptr : &table(s.sql.updatableTable));
    s.rows.clear();
    s.keys.clear();
    const auto take = [&](int row) {
        s.rows.push_back(rowOf(result, row, 0, fields));
        if (edited)
            s.keys.push_back(rowOf(result, row, fields, fields + trailing));
    };
    // An answer that is not whole lists the result rows to take, and they are taken in that listed
    // order.
    if (answer.all)
        for (int row = 0, count = PQntuples(result); row < count; ++row)
            take(row);
    else
        for (const int row : *answer.rows)
            take(row);
    // Every load puts the recordset on its first row, out of edit mode, with no last-modified row.
    s.rowids.assign(s.rows.size(), 0);
    s.position = 0;
    s.noMatch = false;
    s.mode = Recordset::State::Mode::None;
    s.lastModified = -1;
}

void PgConnection::write(Recordset::State& s)
{
    // Only the columns flagged as changed are written; an insert with none uses DEFAULT VALUES.
    written();
    const Table& info = table(s.sql.updatableTable);
    const bool adding = s.mode == Recordset::State::Mode::AddNew;
    std::vector<std::string> columns;
    std::vector<Variant> values;
    for (std::size_t c = 0; c < s.names.size(); ++c)
        if (s.changed[c]) {
            columns.push_back(s.sourceColumns[c]);
            values.push_back(s.buffer[c]);
        }
    // The name is folded first, so it is quoted as the server stores an unquoted name.
    const std::string tableName = serverQuotedName(serverFoldedName(s.sql.updatableTable));
    const std::string returning = " RETURNING " + quotedList(info.key);
    std::vector<Variant> key;
    if (adding) {
        std::string marks;
        for (std::size_t i = 1; i <= columns.size(); ++i)
            marks += (i > 1 ? ", $" : "$") + std::to_string(i);
        const std::string text = columns.empty()
                                     ? "INSERT INTO " + tableName + " DEFAULT VALUES" + returning
                                     : "INSERT INTO " + tableName + " (" + quotedList(columns) + ") VALUES (" + marks + ")" + returning;
        // RETURNING gives the new row's key, which is used to read the row back below.
        PgResult result = run(text, values);
        key = rowOf(result.get(), 0, 0, PQnfields(result.get()));
    } else {
        key = s.keys[static_cast<std::size_t>(s.position)];
        if (!columns.empty()) {
            std::string assignments;
            for (std::size_t i = 0; i < columns.size(); ++i)
                assignments += (i ? ", " : "") + serverQuotedName(columns[i]) + " = $" + std::to_string(i + 1);
            // The key values follow the SET values, so with two changed columns and a one-column
            // key the condition is "id" = $3.
            values.insert(values.end(), key.begin(), key.end());
            PgResult result = run("UPDATE " + tableName + " SET " + assignments + " WHERE " +
                                      keyCondition(info.key, columns.size() + 1) + returning,
                                  values);
            // Any count other than one row, for example when another writer removed or changed the
            // key, is a conflict.
            if (PQntuples(result.get()) != 1)
                throw jetError(jet_error::WriteConflict);
            key = rowOf(result.get(), 0, 0, PQnfields(result.get()));
        }
    }
    // The row is read back to get the values the server filled in; when it cannot be found, the
    // buffer as written is kept.
    PgResult fetched = run("SELECT " + s.sql.selectList + " FROM " + tableName + " WHERE " + keyCondition(info.key, 1), key);
    std::vector<Variant> row = PQntuples(fetched.get()) == 1 ? rowOf(fetched.get(), 0, 0, static_cast<int>(s.names.size()))
                                                             : s.buffer;
    s.placeWritten(std::move(row), 0, std::move(key));
}

} // namespace zelsap
