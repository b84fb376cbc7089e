#pragma once
// The inside of a recordset, shared by its files (internal).
#include "data/column_affinity.h"
#include "data/jet_criteria.h"
#include "data/jet_dialect.h"
#include "data/recordset.h"
#include "data/sql_connection.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelsap {

struct Recordset::State {
    std::shared_ptr<Connection> connection;
    TranslatedSql sql;
    bool updatable = false;
    std::vector<std::string> names;
    std::vector<std::string> sourceColumns; // the table's column of each field
    std::vector<std::string> declaredTypes; // as declared; a mark for an expression
    std::vector<ColumnKind> kinds;
    std::vector<Affinity> affinities;
    std::unordered_map<std::string, std::int32_t> index; // folded name -> field
    std::vector<std::vector<Variant>> rows;
    // Which row of the table each row is: its rowid on the embedded engine,
    // the values of the table's key on a server.
    std::vector<std::int64_t> rowids;
    std::vector<std::vector<Variant>> keys;
    std::int64_t position = 0; // -1 = BOF, rows.size() = EOF
    bool noMatch = false;
    enum class Mode { None, Edit, AddNew } mode = Mode::None;
    std::vector<Variant> buffer;
    // Parsed criteria of findFirst/findNext: a fold asks the same few again
    // and again.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    mutable std::unordered_map<std::string, JetCriteria, TextHash, std::equal_to<>> criteria;
    // The texts that write a row back and read it again, by which fields
    // were changed ('1' per changed field); kept while the fields stay.
    std::unordered_map<std::string, std::string> insertSql, updateSql;
    std::string fetchSql;
    std::vector<bool> changed;
    Bookmark lastModified = -1;

    std::int64_t count() const { return static_cast<std::int64_t>(rows.size()); }
    bool current() const { return position >= 0 && position < count(); }

    // Runs the query (through the engine) and reads the result whole.
    void load();
    void loadSqlite();
    SqlConnection& sqlite() const { return static_cast<SqlConnection&>(*connection); }
    // Names, kinds and source columns of the statement's result, but for
    // `trailing` columns at its end.
    void describe(sqlite3_stmt* statement, int trailing);
    bool sameColumns(sqlite3_stmt* statement, int columns) const;
    std::vector<Variant> readRow(sqlite3_stmt* statement, int offset) const;
    std::int32_t fieldIndex(std::string_view name) const;
    // The index of a field; -1 when there is none.
    std::int32_t lookup(std::string_view name) const;

    // Names as callers spelled them, with their field: callers ask for the
    // same few names row after row, so the spelling is compared as it is
    // before it is folded and looked up. A slot only answers for equal text.
    struct NameSlot {
        std::string spelling;
        std::int32_t index = -1;
    };
    mutable std::array<NameSlot, 64> recentNames;
    // The index of the first row from `from` on that meets the criteria; -1 if none.
    std::int64_t find(std::string_view criteriaText, std::int64_t from) const;
    std::vector<Variant> fetchRow(std::int64_t rowid);
    void write();
    void writeSqlite();
    // After a write: the row at the position (Edit) or a new last row
    // (AddNew), with the recordset's position and LastModified.
    void placeWritten(std::vector<Variant> row, std::int64_t rowid, std::vector<Variant> key);

    // What a written row can be built from without reading it back: the
    // table has no triggers and no two fields show the same column; and
    // which fields are the rowid. Checked again when the schema changes.
    struct WriteFacts {
        std::int64_t schemaVersion = -1;
        bool plain = false;
        std::vector<bool> rowidAlias, notNull; // per field
    } writeFacts;
    bool plainTable();
    // Whether the fields to write include the rowid, and the row's rowid
    // after such a write.
    bool writesRowid(const std::string& mask) const;
    std::int64_t rowidAfterWrite(std::int64_t before);
    // The row as a read would give it after the edit buffer is written;
    // nothing when only a read can tell.
    std::optional<std::vector<Variant>> writtenRow();
};

// The state of an open recordset; error 3420 for a closed one.
Recordset::State& openState(const std::unique_ptr<Recordset::State>& state);

} // namespace zelsap
