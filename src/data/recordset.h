#pragma once
// The result of a query, read whole when it is opened or requeried (the
// results of this system are small), with the navigation, search and
// editing that the callers rely on. Field names are compared without regard
// to case. A query on one table (no join, no grouping) is updatable: its
// rows are identified by rowid, so Edit/AddNew/Update write that table.
#include "values/variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelsap {

// A position in a recordset; valid until the next requery or close.
using Bookmark = std::int64_t;

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const;
    // The number of rows; > 0 exactly when the result has rows.
    std::int32_t recordCount() const;
    // True past the last row, and for an empty result.
    bool eof() const;
    // True before the first row, and for an empty result.
    bool bof() const;
    // Index of the current row from 0; -1 when there is none.
    std::int32_t absolutePosition() const;

    // Move to the first/last row; error 3021 when there is none.
    void moveFirst();
    void moveLast();
    // One row on; past the last row the recordset is at EOF. Error 3021 at EOF.
    void moveNext();
    // One row back; from EOF back to the last row. Error 3021 at BOF.
    void movePrevious();

    // Positions on the first row that meets the criteria (Jet criteria text,
    // e.g. "VoPoMwstProzent = 20 AND ObjPoNr = 3": field comparisons with
    // = <> < > <= >=, Is Null, Is Not Null, And, Or, Not and parentheses;
    // numbers with a point, texts in quotes, dates as #yyyy-mm-dd# or
    // #mm/dd/yyyy#). No match: noMatch() is true and the position stays.
    void findFirst(std::string_view criteria);
    void findNext(std::string_view criteria);
    bool noMatch() const;

    std::int32_t fieldCount() const;
    std::string fieldName(std::int32_t index) const;
    // The value of the current row (or of the edit buffer while editing):
    // Null for an empty column; INTEGER as Long (Double beyond 32 bits),
    // REAL as Double, DATE columns and computed columns holding an ISO date
    // (MAX(VoPoAbDatum)) as Date, text as String. Error 3265 for an unknown
    // name, 3021 without a current row.
    Variant field(std::string_view name) const;
    Variant field(std::int32_t index) const;
    bool hasField(std::string_view name) const;

    // Editing, on updatable recordsets only (error 3027 otherwise).
    void edit();                                   // the current row into the edit buffer
    void addNew();                                 // an empty edit buffer for a new row
    void setField(std::string_view name, const Variant& value); // error 3020 outside edit/addNew
    // Writes the edit buffer. Errors (3022 duplicate key, 3314, ...) leave
    // the table and the row as they were and end the edit.
    void update();
    void cancelUpdate();
    bool updatable() const;
    bool editing() const;

    // The row written by the last update; a new row stays after the last.
    Bookmark lastModified() const;
    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);

    // Runs the query again; positioned on the first row.
    void requery();
    void close();

    // The inside, for the data layer.
    struct State;
    explicit Recordset(std::unique_ptr<State> state);
    State* state() const { return state_.get(); }

private:
    std::unique_ptr<State> state_;
};

} // namespace zelsap
