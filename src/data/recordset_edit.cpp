// Editing a recordset on one table: the edit buffer, and writing it by rowid.
#include "data/jet_error.h"
#include "data/recordset_state.h"

namespace zelsap {

// Reads one row of the updatable table again by its rowid, with the query's own select list, so
// the values come out as a requery would give them. An empty vector means that rowid no longer
// finds a row. The statement text is built on first use and kept in fetchSql until describe clears
// it.
std::vector<Variant> Recordset::State::fetchRow(std::int64_t rowid)
{
    if (fetchSql.empty())
        fetchSql = "SELECT " + sql.selectList + " FROM [" + sql.updatableTable + "] WHERE rowid = ?";
    sqlite3_stmt* statement = sqlite().prepare(fetchSql, {Variant(static_cast<double>(rowid))});
    std::vector<Variant> row;
    if (sqlite3_step(statement) == SQLITE_ROW)
        row = readRow(statement, 0);
    sqlite3_reset(statement);
    return row;
}

namespace {

// The INSERT or UPDATE text for the changed fields; the same fields give
// the same text, built once.
const std::string& writeSql(Recordset::State& s, bool insert, const std::string& mask)
{
    // The mask has a '1' for each field to write and keys the cache. For example, with three
    // fields where only the second changed, the mask "010" gives "UPDATE [T] SET [col2] = ? WHERE
    // rowid = ?", and each later write of just that field reuses the same text.
    auto& texts = insert ? s.insertSql : s.updateSql;
    if (const auto found = texts.find(mask); found != texts.end())
        return found->second;
    std::string columns, placeholders, assignments;
    for (std::size_t c = 0; c < s.names.size(); ++c) {
        if (mask[c] != '1')
            continue;
        // Each field writes its source column, the table's own column, so a field selected under
        // another name still writes the right column.
        const std::string column = "[" + s.sourceColumns[c] + "]";
        columns += (columns.empty() ? "" : ", ") + column;
        placeholders += placeholders.empty() ? "?" : ", ?";
        assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    }
    const std::string table = "[" + s.sql.updatableTable + "]";
    std::string text;
    // An insert with no field set takes DEFAULT VALUES. An update is only asked for with at least
    // one field, because writeSqlite runs none when no values are left.
    if (insert)
        text = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                               : "INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")";
    else
        text = "UPDATE " + table + " SET " + assignments + " WHERE rowid = ?";
    return texts.emplace(mask, std::move(text)).first->second;
}

} // namespace

// The connection runs beforeWriting and then decides how the row is written.
void Recordset::State::write()
{
    connection->beforeWriting();
    connection->write(*this);
}

// Gathers the fields to write into a mask and a value list, runs the INSERT or UPDATE, and then
// places the resulting row. That row is the one writtenRow built when it could be built and the
// write went through; otherwise it is read back by rowid.
void Recordset::State::writeSqlite()
{
    const bool adding = mode == Mode::AddNew;
    std::optional<std::vector<Variant>> built = writtenRow();
    std::vector<Variant> values;
    std::string mask(names.size(), '0');
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (!changed[c])
            continue;
        // A field set to what it holds already need not be written.
        if (!adding && built && sameStored(rows[static_cast<std::size_t>(position)][c], (*built)[c]))
            continue;
        mask[c] = '1';
        values.push_back(buffer[c]);
    }
    std::int64_t rowid = 0;
    bool written = true; // the row is as built (when it could be built)
    if (adding) {
        sqlite().run(sqlite().prepare(writeSql(*this, true, mask), values));
        rowid = sqlite3_last_insert_rowid(sqlite().handle());
    } else {
        rowid = rowids[static_cast<std::size_t>(position)];
        // With nothing left to write, no statement runs, and the row is placed as built or as read
        // back.
        if (!values.empty()) {
            values.emplace_back(static_cast<double>(rowid));
            // Only a run result of exactly 1 keeps the built row; any other result falls through
            // to reading the row back.
            written = sqlite().run(sqlite().prepare(writeSql(*this, false, mask), values)) == 1;
            // Writing a field that is the rowid moves the row, so its new rowid is stored for
            // later edits and fetches.
            if (written && writesRowid(mask))
                rowids[static_cast<std::size_t>(position)] = rowid = rowidAfterWrite(rowid);
        }
    }
    std::vector<Variant> row;
    if (built && written) {
        row = std::move(*built);
    } else {
        row = fetchRow(rowid);
        if (row.empty()) // the row no longer meets the table's view of it; keep what was written
            row = buffer;
    }
    // The key stays empty here, so keys is left untouched.
    placeWritten(std::move(row), rowid, {});
}

void Recordset::State::placeWritten(std::vector<Variant> row, std::int64_t rowid, std::vector<Variant> key)
{
    // A new row is appended and becomes LastModified. The position follows it to the new EOF only
    // when it was already at EOF. For example, with 5 rows at position 5, the new row gets index 5
    // and the position becomes 6. Otherwise the position stays where it was.
    if (mode == Mode::AddNew) {
        const bool atEof = position >= count();
        rows.push_back(std::move(row));
        rowids.push_back(rowid);
        if (!key.empty())
            keys.push_back(std::move(key));
        lastModified = count() - 1;
        if (atEof)
            position = count();
    } else {
        rows[static_cast<std::size_t>(position)] = std::move(row);
        if (!key.empty())
            keys[static_cast<std::size_t>(position)] = std::move(key);
        lastModified = position;
    }
}

bool Recordset::updatable() const { return openState(state_).updatable; }
bool Recordset::editing() const { return openState(state_).mode != State::Mode::None; }

// Whether the recordset is updatable is checked before the current row, so a read-only recordset
// without a row reports that it is not updatable.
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

// Needs no current row and leaves the position alone. Every field starts as Null and unchanged.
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
    // The name is looked up before the mode is checked, so an unknown name reports item-not-found
    // even outside an edit.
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
    // On any error the edit ends and the error goes on. placeWritten is never reached in that
    // case, so rows, position and LastModified stay as they were.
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
    // The buffer is left as it is; the next edit or addNew refills it.
    s.mode = State::Mode::None;
}


} // namespace zelsap
