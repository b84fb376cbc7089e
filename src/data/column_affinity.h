#pragma once
// How SQLite turns a written value into what a read of the column gives,
// by the column's declared type (internal to the data layer). A recordset
// builds the row it has just written from this instead of reading it back.
#include "values/variant.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelsap {

enum class ColumnKind { Plain, Date };
// Unknown: no declared type to go by (an expression, a rowid).
enum class Affinity { Unknown, Integer, Text, Blob, Real, Numeric };

// SQLite's rules, in their order: INT, then CHAR/CLOB/TEXT, then BLOB or no
// type, then REAL/FLOA/DOUB, else NUMERIC.
Affinity affinityOf(const char* declared);
ColumnKind kindOf(const char* declared);

// A field as read: whole numbers in 32 bits as Long, larger ones as Double;
// a text of a date column that is an ISO date as a Date.
Variant integerField(std::int64_t value);
Variant textField(std::string text, ColumnKind kind);

// The field a read gives after `value` is written into a column of that
// affinity; nothing where that is not certain without asking the database
// (a numeric text into a numeric column, a real into a text column, a NaN).
std::optional<Variant> fieldAfterWrite(const Variant& value, Affinity affinity, ColumnKind kind);

// Whether writing `stored` again over a field that reads `current` leaves
// the row exactly as it is.
bool sameStored(const Variant& current, const Variant& stored);

} // namespace zelsap
