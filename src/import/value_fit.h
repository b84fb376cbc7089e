#pragma once
// How a Jet value goes into a column of the new database: the column type a
// Jet type gets in a table of its own, and whether a value fits the type of
// a client-schema column.
#include "data/table_writer.h"
#include "import/jet_value.h"

#include <string>

namespace zelsap {

// The kinds of columns the import writes. Date holds the day only (the
// client schema's DATE); DateTime also the time of day, where there is one.
enum class ColumnKind { Integer, Real, Text, Date, DateTime, Blob };

ColumnKind kindOfDeclared(const std::string& declaredType);
// INTEGER, REAL, DATETIME, TEXT or BLOB.
std::string declaredTypeOf(JetType type);

struct FittedValue {
    StoredValue value;
    // The value does not fit the column: stored as NULL (a date with a
    // time of day as its day).
    bool misfit = false;
};

// ImportError (without location) for a Date/Time number that is no date and
// for money a REAL cannot hold to the ten-thousandth.
FittedValue fitValue(const JetValue& value, ColumnKind kind);

} // namespace zelsap
