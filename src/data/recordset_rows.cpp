// Reading a query's result whole into a recordset.
#include "data/jet_criteria.h"
#include "data/jet_error.h"
#include "data/recordset_open.h"
#include "data/recordset_state.h"

#include <cstdint>

namespace zelsap {

namespace {

Variant readValue(sqlite3_stmt* statement, int column, ColumnKind kind)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: return integerField(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(statement, column));
    default: {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return textField(std::string(raw ? raw : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))),
                         kind);
    }
    }
}

} // namespace

std::string foldFieldName(std::string_view name)
{
    std::string out(name);
    foldFieldNameInPlace(out);
    return out;
}

void foldFieldNameInPlace(std::string& out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            // ASCII by hand: the C library's tolower asks the locale per call.
            if (c >= 'A' && c <= 'Z')
                out[i] = static_cast<char>(c + ('a' - 'A'));
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // Ä Ö Ü (C3 84, C3 96, C3 9C) to ä ö ü (C3 A4, C3 B6, C3 BC)
            const unsigned char next = static_cast<unsigned char>(out[i + 1]);
            if (next == 0x84 || next == 0x96 || next == 0x9C)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
}

std::vector<Variant> Recordset::State::readRow(sqlite3_stmt* statement, int offset) const
{
    std::vector<Variant> row;
    row.reserve(names.size());
    for (std::size_t c = 0; c < names.size(); ++c)
        row.push_back(readValue(statement, static_cast<int>(c) + offset, kinds[c]));
    return row;
}

namespace {

// An expression has no declared type; a column may have an empty one.
constexpr const char* NoType = "\x01";

bool sameType(const std::string& kept, const char* declared) { return kept == (declared ? declared : NoType); }

} // namespace

bool Recordset::State::sameColumns(sqlite3_stmt* statement, int columns) const
{
    if (static_cast<std::size_t>(columns) != names.size())
        return false;
    for (int c = 0; c < columns; ++c) {
        const auto at = static_cast<std::size_t>(c);
        const char* origin = sqlite3_column_origin_name(statement, c);
        if (names[at] != sqlite3_column_name(statement, c) || sourceColumns[at] != (origin ? origin : names[at]) ||
            !sameType(declaredTypes[at], sqlite3_column_decltype(statement, c)))
            return false;
    }
    return true;
}

void Recordset::State::describe(sqlite3_stmt* statement, int trailing)
{
    const int columns = sqlite3_column_count(statement) - trailing;
    if (sameColumns(statement, columns))
        return; // a query run again, or a table made anew alike
    names.clear();
    sourceColumns.clear();
    declaredTypes.clear();
    kinds.clear();
    affinities.clear();
    index.clear();
    for (int c = 0; c < columns; ++c) {
        names.emplace_back(sqlite3_column_name(statement, c));
        const char* origin = sqlite3_column_origin_name(statement, c);
        sourceColumns.emplace_back(origin ? origin : names.back());
        const char* declared = sqlite3_column_decltype(statement, c);
        declaredTypes.emplace_back(declared ? declared : NoType);
        kinds.push_back(kindOf(declared));
        affinities.push_back(affinityOf(declared));
        index.emplace(foldFieldName(names.back()), c); // the first of equal names wins
    }
    insertSql.clear();
    updateSql.clear();
    fetchSql.clear();
    recentNames = {};
    writeFacts = {};
}

void Recordset::State::load() { connection->load(*this); }

void Recordset::State::loadSqlite()
{
    sqlite3_stmt* statement = nullptr;
    updatable = !sql.rowidSql.empty();
    if (updatable) {
        try {
            statement = sqlite().prepare(sql.rowidSql, sql.parameters, &sql);
        } catch (const RuntimeError&) {
            updatable = false; // a view or a table without rowid: read only
        }
    }
    if (!statement)
        statement = sqlite().prepare(sql.sql, sql.parameters, &sql);
    // The rowid comes last, so that ORDER BY 1 still means the first field.
    const int trailing = updatable ? 1 : 0;
    rows.clear();
    rowids.clear();
    // The columns are read after the first step: a statement prepared
    // before its table was made anew is prepared again by that step.
    int rc = sqlite3_step(statement);
    describe(statement, trailing);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        rows.push_back(readRow(statement, 0));
        if (updatable)
            rowids.push_back(sqlite3_column_int64(statement, static_cast<int>(names.size())));
    }
    if (rc != SQLITE_DONE) {
        RuntimeError error = sqlite().errorOf(rc, &sql);
        sqlite3_reset(statement);
        rows.clear();
        rowids.clear();
        throw error;
    }
    sqlite3_reset(statement);
    position = 0;
    noMatch = false;
    mode = Mode::None;
    lastModified = -1;
}

namespace {
// The folded form of a name in a buffer that is kept, so that looking a
// field up (many times per row) allocates nothing.
const std::string& folded(std::string_view name)
{
    thread_local std::string buffer;
    buffer.assign(name);
    foldFieldNameInPlace(buffer);
    return buffer;
}
} // namespace

std::int32_t Recordset::State::lookup(std::string_view name) const
{
    // By the spelling, not by where it lies: the same name comes from a
    // literal in one place and from a string built anew in another.
    // A few of its characters and its length tell the names of one table
    // apart well enough; equal text is compared in full anyway.
    std::uint32_t hash = static_cast<std::uint32_t>(name.size());
    if (!name.empty())
        for (const std::size_t at : {std::size_t{0}, name.size() / 2, name.size() * 3 / 4, name.size() - 1})
            hash = hash * 31 + static_cast<unsigned char>(name[at]);
    NameSlot& slot = recentNames[hash % recentNames.size()];
    if (slot.index >= 0 && slot.spelling == name)
        return slot.index;
    const auto found = index.find(folded(name));
    if (found == index.end())
        return -1;
    slot.spelling.assign(name);
    slot.index = found->second;
    return found->second;
}

std::int32_t Recordset::State::fieldIndex(std::string_view name) const
{
    const std::int32_t at = lookup(name);
    if (at < 0)
        throw jetError(jet_error::ItemNotFound, std::string(name));
    return at;
}

std::int64_t Recordset::State::find(std::string_view criteriaText, std::int64_t from) const
{
    constexpr std::size_t MaxCriteria = 256;
    auto parsed = criteria.find(criteriaText);
    if (parsed == criteria.end()) {
        JetCriteria fresh(criteriaText);
        if (criteria.size() >= MaxCriteria)
            criteria.clear();
        parsed = criteria.emplace(std::string(criteriaText), std::move(fresh)).first;
    }
    const JetCriteria& test = parsed->second;
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < count(); ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        const bool hit = test.matches([&](std::string_view name) -> const Variant* {
            const std::int32_t at = lookup(name);
            return at < 0 ? nullptr : &row[static_cast<std::size_t>(at)];
        });
        if (hit)
            return i;
    }
    return -1;
}

Recordset openRecordsetOn(std::shared_ptr<Connection> connection, TranslatedSql sql)
{
    auto state = std::make_unique<Recordset::State>();
    state->connection = std::move(connection);
    state->sql = std::move(sql);
    state->load();
    return Recordset(std::move(state));
}

} // namespace zelsap
