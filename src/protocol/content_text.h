#pragma once
// Small text and amount rules the protocol content shares: record fields as
// printed text, the "present" test of the export columns, fixed-width item
// texts, the VAT of a line and the error locations of the export form.
#include "values/currency.h"
#include "values/date.h"
#include "values/field_text.h"
#include "values/variant.h"

#include <cstddef>
#include <string>

namespace zelsap {

class RunContext;

namespace content {

// Trimmed field text; Null gives "".
inline std::string trimmed(const Variant& value) { return Trim(fieldText(value)); }

// Cut or filled with blanks to exactly `chars` characters (UTF-8 aware).
std::string onCharWidth(const std::string& text, std::size_t chars);

// A number as SQL literal: point as decimal separator, no needless zeros.
std::string sqlNumber(Currency value);

// Deduction month text of a status date: "DD" "." month-1 "." "YYYY".
std::string deductionMonthText(Date statusDate);

// Millimetres (tenths allowed) as the fixed-point positions of the frame.
inline Currency mm(double value) { return Currency::fromDouble(value); }

// "rdnZELSAP, in <prozedur>" / "dllBeSAP, in <prozedur>": prefix is "rdn" or "dll".
std::string errorLocation(const RunContext& ctx, const char* prefix, const char* procedure);

} // namespace inhalt
} // namespace zelsap
