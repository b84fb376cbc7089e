#include "data/recordset.h"

#include "data/jet_criteria.h"
#include "data/jet_error.h"
#include "data/recordset_open.h"
#include "data/sql_connection.h"

#include <cctype>
#include <limits>
#include <unordered_map>

namespace zelsap {

namespace {

enum class ColumnKind { Plain, Date };

Variant readValue(sqlite3_stmt* statement, int column, ColumnKind kind)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<std::int32_t>(value));
        return Variant(static_cast<double>(value));
    }
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(statement, column));
    default: {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        std::string text(raw ? raw : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        if (kind == ColumnKind::Date)
            if (auto date = Date::fromIso(text))
                return Variant(*date);
        return Variant(std::move(text));
    }
    }
}

ColumnKind kindOf(sqlite3_stmt* statement, int column)
{
    const char* declared = sqlite3_column_decltype(statement, column);
    if (!declared) // an expression: a date shows by its stored form
        return ColumnKind::Date;
    std::string type(declared);
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return type.rfind("DATE", 0) == 0 || type == "TIME" || type == "TIMESTAMP" ? ColumnKind::Date : ColumnKind::Plain;
}

} // namespace

std::string foldFieldName(std::string_view name)
{
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            out[i] = static_cast<char>(std::tolower(c));
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // Ä Ö Ü (C3 84, C3 96, C3 9C) to ä ö ü (C3 A4, C3 B6, C3 BC)
            const unsigned char next = static_cast<unsigned char>(out[i + 1]);
            if (next == 0x84 || next == 0x96 || next == 0x9C)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
}

struct Recordset::State {
    std::shared_ptr<SqlConnection> connection;
    TranslatedSql sql;
    bool updatable = false;
    std::vector<std::string> names;
    std::vector<std::string> sourceColumns; // the table's column of each field
    std::vector<ColumnKind> kinds;
    std::unordered_map<std::string, std::int32_t> index; // folded name -> field
    std::vector<std::vector<Variant>> rows;
    std::vector<std::int64_t> rowids;
    std::int64_t position = 0; // -1 = BOF, rows.size() = EOF
    bool noMatch = false;
    enum class Mode { None, Edit, AddNew } mode = Mode::None;
    std::vector<Variant> buffer;
    std::vector<bool> changed;
    Bookmark lastModified = -1;

    std::int64_t count() const { return static_cast<std::int64_t>(rows.size()); }
    bool current() const { return position >= 0 && position < count(); }

    void load();
    std::vector<Variant> readRow(sqlite3_stmt* statement, int offset) const;
    std::int32_t fieldIndex(std::string_view name) const;
    std::vector<Variant> fetchRow(std::int64_t rowid);
    void write();
};

std::vector<Variant> Recordset::State::readRow(sqlite3_stmt* statement, int offset) const
{
    std::vector<Variant> row;
    row.reserve(names.size());
    for (std::size_t c = 0; c < names.size(); ++c)
        row.push_back(readValue(statement, static_cast<int>(c) + offset, kinds[c]));
    return row;
}

void Recordset::State::load()
{
    sqlite3_stmt* statement = nullptr;
    updatable = !sql.rowidSql.empty();
    if (updatable) {
        try {
            statement = connection->prepare(sql.rowidSql, sql.parameters, &sql);
        } catch (const RuntimeError&) {
            updatable = false; // a view or a table without rowid: read only
        }
    }
    if (!statement)
        statement = connection->prepare(sql.sql, sql.parameters, &sql);
    const int offset = updatable ? 1 : 0;
    const int columns = sqlite3_column_count(statement) - offset;
    names.clear();
    sourceColumns.clear();
    kinds.clear();
    index.clear();
    for (int c = 0; c < columns; ++c) {
        names.emplace_back(sqlite3_column_name(statement, c + offset));
        const char* origin = sqlite3_column_origin_name(statement, c + offset);
        sourceColumns.emplace_back(origin ? origin : names.back());
        kinds.push_back(kindOf(statement, c + offset));
        index.emplace(foldFieldName(names.back()), c); // the first of equal names wins
    }
    rows.clear();
    rowids.clear();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(readRow(statement, offset));
        if (updatable)
            rowids.push_back(sqlite3_column_int64(statement, 0));
    }
    if (rc != SQLITE_DONE) {
        RuntimeError error = connection->errorOf(rc, &sql);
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

std::int32_t Recordset::State::fieldIndex(std::string_view name) const
{
    const auto found = index.find(foldFieldName(name));
    if (found == index.end())
        throw jetError(jet_error::ItemNotFound, std::string(name));
    return found->second;
}

std::vector<Variant> Recordset::State::fetchRow(std::int64_t rowid)
{
    const std::string text = "SELECT " + sql.selectList + " FROM [" + sql.updatableTable + "] WHERE rowid = ?";
    sqlite3_stmt* statement = connection->prepare(text, {Variant(static_cast<double>(rowid))});
    std::vector<Variant> row;
    if (sqlite3_step(statement) == SQLITE_ROW)
        row = readRow(statement, 0);
    sqlite3_reset(statement);
    return row;
}

void Recordset::State::write()
{
    std::vector<Variant> values;
    std::string columns, placeholders, assignments;
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (!changed[c])
            continue;
        const std::string column = "[" + sourceColumns[c] + "]";
        columns += (columns.empty() ? "" : ", ") + column;
        placeholders += placeholders.empty() ? "?" : ", ?";
        assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
        values.push_back(buffer[c]);
    }
    const std::string table = "[" + sql.updatableTable + "]";
    std::int64_t rowid = 0;
    if (mode == Mode::AddNew) {
        const std::string text = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                                 : "INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")";
        connection->run(connection->prepare(text, values));
        rowid = sqlite3_last_insert_rowid(connection->handle());
    } else {
        rowid = rowids[static_cast<std::size_t>(position)];
        if (!values.empty()) {
            values.emplace_back(static_cast<double>(rowid));
            connection->run(connection->prepare("UPDATE " + table + " SET " + assignments + " WHERE rowid = ?", values));
        }
    }
    std::vector<Variant> row = fetchRow(rowid);
    if (row.empty()) // the row no longer meets the table's view of it; keep what was written
        row = buffer;
    if (mode == Mode::AddNew) {
        const bool atEof = position >= count();
        rows.push_back(std::move(row));
        rowids.push_back(rowid);
        lastModified = count() - 1;
        if (atEof)
            position = count();
    } else {
        rows[static_cast<std::size_t>(position)] = std::move(row);
        lastModified = position;
    }
}

Recordset openRecordsetOn(std::shared_ptr<SqlConnection> connection, TranslatedSql sql)
{
    auto state = std::make_unique<Recordset::State>();
    state->connection = std::move(connection);
    state->sql = std::move(sql);
    state->load();
    return Recordset(std::move(state));
}

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<State> state) : state_(std::move(state)) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

namespace {
Recordset::State& openState(const std::unique_ptr<Recordset::State>& state)
{
    if (!state)
        throw jetError(jet_error::ObjectInvalid);
    return *state;
}
} // namespace

bool Recordset::isOpen() const { return state_ != nullptr; }
std::int32_t Recordset::recordCount() const { return static_cast<std::int32_t>(openState(state_).count()); }
bool Recordset::eof() const
{
    const State& s = openState(state_);
    return s.rows.empty() || s.position >= s.count();
}
bool Recordset::bof() const
{
    const State& s = openState(state_);
    return s.rows.empty() || s.position < 0;
}
std::int32_t Recordset::absolutePosition() const
{
    const State& s = openState(state_);
    return s.current() ? static_cast<std::int32_t>(s.position) : -1;
}

void Recordset::moveFirst()
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    if (s.rows.empty())
        throw jetError(jet_error::NoCurrentRecord);
    s.position = 0;
}
void Recordset::moveLast()
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    if (s.rows.empty())
        throw jetError(jet_error::NoCurrentRecord);
    s.position = s.count() - 1;
}
void Recordset::moveNext()
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    if (s.rows.empty() || s.position >= s.count())
        throw jetError(jet_error::NoCurrentRecord);
    ++s.position;
}
void Recordset::movePrevious()
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    if (s.rows.empty() || s.position < 0)
        throw jetError(jet_error::NoCurrentRecord);
    --s.position;
}

void Recordset::findFirst(std::string_view criteria)
{
    State& s = openState(state_);
    const JetCriteria test(criteria);
    s.mode = State::Mode::None;
    for (std::int64_t i = 0; i < s.count(); ++i) {
        const auto& row = s.rows[static_cast<std::size_t>(i)];
        const bool hit = test.matches([&](std::string_view name) -> const Variant* {
            const auto found = s.index.find(foldFieldName(name));
            return found == s.index.end() ? nullptr : &row[static_cast<std::size_t>(found->second)];
        });
        if (hit) {
            s.position = i;
            s.noMatch = false;
            return;
        }
    }
    s.noMatch = true;
}

void Recordset::findNext(std::string_view criteria)
{
    State& s = openState(state_);
    const JetCriteria test(criteria);
    s.mode = State::Mode::None;
    for (std::int64_t i = std::max<std::int64_t>(s.position + 1, 0); i < s.count(); ++i) {
        const auto& row = s.rows[static_cast<std::size_t>(i)];
        const bool hit = test.matches([&](std::string_view name) -> const Variant* {
            const auto found = s.index.find(foldFieldName(name));
            return found == s.index.end() ? nullptr : &row[static_cast<std::size_t>(found->second)];
        });
        if (hit) {
            s.position = i;
            s.noMatch = false;
            return;
        }
    }
    s.noMatch = true;
}

bool Recordset::noMatch() const { return openState(state_).noMatch; }

std::int32_t Recordset::fieldCount() const { return static_cast<std::int32_t>(openState(state_).names.size()); }

std::string Recordset::fieldName(std::int32_t index) const
{
    const State& s = openState(state_);
    if (index < 0 || index >= static_cast<std::int32_t>(s.names.size()))
        throw jetError(jet_error::ItemNotFound, std::to_string(index));
    return s.names[static_cast<std::size_t>(index)];
}

bool Recordset::hasField(std::string_view name) const
{
    const State& s = openState(state_);
    return s.index.count(foldFieldName(name)) > 0;
}

Variant Recordset::field(std::int32_t index) const
{
    const State& s = openState(state_);
    if (index < 0 || index >= static_cast<std::int32_t>(s.names.size()))
        throw jetError(jet_error::ItemNotFound, std::to_string(index));
    if (s.mode != State::Mode::None)
        return s.buffer[static_cast<std::size_t>(index)];
    if (!s.current())
        throw jetError(jet_error::NoCurrentRecord);
    return s.rows[static_cast<std::size_t>(s.position)][static_cast<std::size_t>(index)];
}

Variant Recordset::field(std::string_view name) const { return field(openState(state_).fieldIndex(name)); }

bool Recordset::updatable() const { return openState(state_).updatable; }
bool Recordset::editing() const { return openState(state_).mode != State::Mode::None; }

void Recordset::edit()
{
    State& s = openState(state_);
    if (!s.updatable)
        throw jetError(jet_error::NotUpdatable);
    if (!s.current())
        throw jetError(jet_error::NoCurrentRecord);
    s.mode = State::Mode::Edit;
    s.buffer = s.rows[static_cast<std::size_t>(s.position)];
    s.changed.assign(s.names.size(), false);
}

void Recordset::addNew()
{
    State& s = openState(state_);
    if (!s.updatable)
        throw jetError(jet_error::NotUpdatable);
    s.mode = State::Mode::AddNew;
    s.buffer.assign(s.names.size(), Variant::null());
    s.changed.assign(s.names.size(), false);
}

void Recordset::setField(std::string_view name, const Variant& value)
{
    State& s = openState(state_);
    const std::int32_t index = s.fieldIndex(name);
    if (s.mode == State::Mode::None)
        throw jetError(jet_error::UpdateWithoutEdit);
    s.buffer[static_cast<std::size_t>(index)] = value;
    s.changed[static_cast<std::size_t>(index)] = true;
}

void Recordset::update()
{
    State& s = openState(state_);
    if (s.mode == State::Mode::None)
        throw jetError(jet_error::UpdateWithoutEdit);
    try {
        s.write();
    } catch (...) {
        s.mode = State::Mode::None;
        throw;
    }
    s.mode = State::Mode::None;
}

void Recordset::cancelUpdate()
{
    State& s = openState(state_);
    if (s.mode == State::Mode::None)
        throw jetError(jet_error::UpdateWithoutEdit);
    s.mode = State::Mode::None;
}

Bookmark Recordset::lastModified() const
{
    const State& s = openState(state_);
    if (s.lastModified < 0)
        throw jetError(jet_error::NoCurrentRecord);
    return s.lastModified;
}

Bookmark Recordset::bookmark() const
{
    const State& s = openState(state_);
    if (!s.current())
        throw jetError(jet_error::NoCurrentRecord);
    return s.position;
}

void Recordset::setBookmark(Bookmark bookmark)
{
    State& s = openState(state_);
    if (bookmark < 0 || bookmark >= s.count())
        throw jetError(jet_error::NoCurrentRecord);
    s.mode = State::Mode::None;
    s.position = bookmark;
}

void Recordset::requery() { openState(state_).load(); }

void Recordset::close() { state_.reset(); }

} // namespace zelsap
