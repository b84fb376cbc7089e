// The row a recordset has just written, built from the values written in
// the way SQLite stores them, so that a write needs no read-back.
#include "data/recordset_open.h"
#include "data/recordset_state.h"

#include <cctype>
#include <unordered_set>

namespace zelsap {

namespace {

// Reads SQLite's schema version. When no row comes back it returns -2, which never equals the -1
// held by facts that have not been checked yet.
std::int64_t schemaVersion(SqlConnection& connection)
{
    static const std::string text = "PRAGMA schema_version";
    static const std::vector<Variant> none;
    sqlite3_stmt* statement = connection.prepare(text, none);
    const std::int64_t version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -2;
    sqlite3_reset(statement);
    return version;
}

// True when the main or the temp schema has a trigger on the table, with the name compared without
// case; ?1 is bound once and used in both selects. Any step result other than SQLITE_DONE, whether
// a row or an error, counts as having triggers.
bool hasTriggers(SqlConnection& connection, const std::string& table)
{
    sqlite3_stmt* statement = connection.prepare(
        "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE "
        "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE",
        {Variant(table)});
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc != SQLITE_DONE;
}

struct TableColumn {
    bool notNull = false;
    int keyPosition = 0;
    std::string type;
};

// The table's columns by folded name; false when they cannot be read.
bool tableColumns(SqlConnection& connection, const std::string& table,
                  std::unordered_map<std::string, TableColumn>& columns)
{
    // The name becomes a double-quoted identifier with each inner quote doubled, so My"T becomes
    // "My""T".
    std::string quoted = "\"";
    for (const char c : table)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    sqlite3_stmt* statement = connection.prepare("PRAGMA table_info(" + quoted + "\")", {});
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto text = [&](int c) {
            const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            return std::string(raw ? raw : "");
        };
        // table_info gives the name in column 1, the type in 2, notnull in 3 and the key position
        // in 5. The position is 0 outside the primary key.
        TableColumn column{sqlite3_column_int(statement, 3) != 0, sqlite3_column_int(statement, 5), text(2)};
        for (char& c : column.type)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        columns.emplace(foldFieldName(text(1)), std::move(column));
    }
    sqlite3_reset(statement);
    // A missing table gives no rows, which counts as unreadable.
    return !columns.empty();
}

} // namespace

// The facts are kept while the schema version and the number of fields stay the same; otherwise
// they are rebuilt.
bool Recordset::State::plainTable()
{
    const std::int64_t version = schemaVersion(sqlite());
    if (version == writeFacts.schemaVersion && writeFacts.rowidAlias.size() == names.size())
        return writeFacts.plain;
    writeFacts = {};
    writeFacts.schemaVersion = version;
    std::unordered_map<std::string, TableColumn> columns;
    tableColumns(sqlite(), sql.updatableTable, columns);
    // A field counts as the rowid alias only for a one-column primary key of type INTEGER. PRIMARY
    // KEY (ObjNr, BeNr) counts 2, so neither column is treated as the rowid.
    int keyColumns = 0;
    for (const auto& [name, column] : columns)
        keyColumns += column.keyPosition > 0 ? 1 : 0;
    bool plain = !columns.empty() && !hasTriggers(sqlite(), sql.updatableTable);
    std::unordered_set<std::string> seen;
    for (const std::string& source : sourceColumns) {
        const std::string folded = foldFieldName(source);
        const auto found = columns.find(folded);
        // A source column met a second time makes the table not plain.
        plain = plain && seen.insert(folded).second; // one column shown twice
        if (found == columns.end()) { // the rowid itself
            writeFacts.rowidAlias.push_back(true);
            writeFacts.notNull.push_back(true);
            continue;
        }
        const TableColumn& column = found->second;
        // The type must be exactly INTEGER after upper-casing, so a column declared INT is not
        // treated as the rowid.
        writeFacts.rowidAlias.push_back(keyColumns == 1 && column.keyPosition == 1 && column.type == "INTEGER");
        writeFacts.notNull.push_back(column.notNull);
    }
    writeFacts.plain = plain;
    return plain;
}

bool Recordset::State::writesRowid(const std::string& mask) const
{
    // The mask and the facts are compared up to the shorter of the two.
    for (std::size_t c = 0; c < mask.size() && c < writeFacts.rowidAlias.size(); ++c)
        if (mask[c] == '1' && writeFacts.rowidAlias[c])
            return true;
    return false;
}

// Uses the first changed rowid field. Since the rowid compares as a number, a written text '7'
// finds rowid 7. When nothing is found, the old rowid is kept.
std::int64_t Recordset::State::rowidAfterWrite(std::int64_t before)
{
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (!changed[c] || !writeFacts.rowidAlias[c])
            continue;
        // The rowid compares as a number, so the value finds its row as stored.
        sqlite3_stmt* statement = sqlite().prepare(
            "SELECT rowid FROM [" + sql.updatableTable + "] WHERE rowid = ?", {buffer[c]});
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        const std::int64_t rowid = found ? sqlite3_column_int64(statement, 0) : before;
        sqlite3_reset(statement);
        return rowid;
    }
    return before;
}

// Only a plain table gives a built row. An insert is built only when every field was set. A rowid
// field, or a NOT NULL field given Null or Empty, leaves the row to the database. fieldAfterWrite
// converts each value by affinity and kind, or gives nothing when it cannot tell.
std::optional<std::vector<Variant>> Recordset::State::writtenRow()
{
    if (!plainTable())
        return std::nullopt;
    const bool adding = mode == Mode::AddNew;
    std::vector<Variant> row;
    row.reserve(names.size());
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (!changed[c]) {
            if (adding) // a default or a new rowid: only the database knows it
                return std::nullopt;
            row.push_back(rows[static_cast<std::size_t>(position)][c]);
            continue;
        }
        const Variant& value = buffer[c];
        if (writeFacts.rowidAlias[c] || (writeFacts.notNull[c] && (value.isNull() || value.isEmpty())))
            return std::nullopt;
        std::optional<Variant> stored = fieldAfterWrite(value, affinities[c], kinds[c]);
        if (!stored)
            return std::nullopt;
        row.push_back(std::move(*stored));
    }
    return row;
}

} // namespace zelsap
