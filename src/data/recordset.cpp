/*
 * Recordset is a handle that owns a State. Every member except isOpen goes through openState,
 * which throws ObjectInvalid once the recordset is closed or was never opened. The position runs
 * from -1 (before the first row) to count (after the last), and a bookmark is simply a position.
 * Moves, finds and setBookmark leave edit mode. Fields are read from the edit buffer while editing
 * and otherwise from the current row. requery reloads the same state in place.
 */
#include "data/recordset.h"

#include "data/jet_error.h"
#include "data/recordset_open.h"
#include "data/recordset_state.h"

namespace zelsap {

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<State> state) : state_(std::move(state)) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset::State& openState(const std::unique_ptr<Recordset::State>& state)
{
    if (!state)
        throw jetError(jet_error::ObjectInvalid);
    return *state;
}

bool Recordset::isOpen() const { return state_ != nullptr; }
std::int32_t Recordset::recordCount() const { return static_cast<std::int32_t>(openState(state_).count()); }
bool Recordset::eof() const
{
    const State& s = openState(state_);
    // An empty recordset is at both EOF and BOF whatever its position.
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
    // Edit mode is left before the check, so a move that throws still abandons an edit.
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
    // Moving next from the last row is allowed and lands on EOF; for example, with 3 rows position
    // 2 becomes 3, and a further move throws.
    if (s.rows.empty() || s.position >= s.count())
        throw jetError(jet_error::NoCurrentRecord);
    ++s.position;
}
void Recordset::movePrevious()
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    // Moving previous from the first row lands on BOF at -1; a further move throws.
    if (s.rows.empty() || s.position < 0)
        throw jetError(jet_error::NoCurrentRecord);
    --s.position;
}

void Recordset::findFirst(std::string_view criteria)
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    // On a miss the position stays where it was and only noMatch is set.
    const std::int64_t found = s.find(criteria, 0);
    s.noMatch = found < 0;
    if (found >= 0)
        s.position = found;
}

void Recordset::findNext(std::string_view criteria)
{
    State& s = openState(state_);
    s.mode = State::Mode::None;
    // The search starts after the current row; from BOF (-1) it starts at row 0.
    const std::int64_t found = s.find(criteria, s.position + 1);
    s.noMatch = found < 0;
    if (found >= 0)
        s.position = found;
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
    return s.lookup(name) >= 0;
}

Variant Recordset::field(std::int32_t index) const
{
    const State& s = openState(state_);
    if (index < 0 || index >= static_cast<std::int32_t>(s.names.size()))
        throw jetError(jet_error::ItemNotFound, std::to_string(index));
    // While editing, the buffer answers even when there is no current row, as after AddNew at EOF.
    if (s.mode != State::Mode::None)
        return s.buffer[static_cast<std::size_t>(index)];
    if (!s.current())
        throw jetError(jet_error::NoCurrentRecord);
    return s.rows[static_cast<std::size_t>(s.position)][static_cast<std::size_t>(index)];
}

Variant Recordset::field(std::string_view name) const { return field(openState(state_).fieldIndex(name)); }

Bookmark Recordset::lastModified() const
{
    const State& s = openState(state_);
    // Stays -1 until a write sets it; load puts it back to -1.
    if (s.lastModified < 0)
        throw jetError(jet_error::NoCurrentRecord);
    return s.lastModified;
}

Bookmark Recordset::bookmark() const
{
    const State& s = openState(state_);
    if (!s.current())
        throw jetError(jet_error::NoCurrentRecord);
    // The bookmark is a row number, so after requery it points to whichever row then stands at
    // that number.
    return s.position;
}

void Recordset::setBookmark(Bookmark bookmark)
{
    State& s = openState(state_);
    // Only existing rows, 0 to count-1, can be bookmarked; BOF and EOF cannot.
    if (bookmark < 0 || bookmark >= s.count())
        throw jetError(jet_error::NoCurrentRecord);
    s.mode = State::Mode::None;
    s.position = bookmark;
}

void Recordset::requery() { openState(state_).load(); }

// After this, every member except isOpen throws ObjectInvalid.
void Recordset::close() { state_.reset(); }

} // namespace zelsap
