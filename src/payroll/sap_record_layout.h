#pragma once
// The layout of a wage-deduction record of the SAP import file. The export
// writes a record by this table and the run comparison reads records back
// by it, so a change to the layout is made here and reaches both.
#include "values/date.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zelsap {

enum class SapField {
    StatusDay,       // day of the object's status date, two digits
    DeductionMonth,  // the status month minus one, without leading zero: January gives 0
    StatusYear,      // year of the status date, two digits (January stays in its year)
    PersonnelNumber, // as stored in the tenant row, any length
    Amount,          // minus for a credit, ten integer digits, decimal separator, two decimals
    WageCode,        // a number as four digits, any other text as stored
    ActiveFlag,      // one character
};

// The fields in the order they are written, one after the other without
// separators.
inline constexpr std::array SapRecordFields = {
    SapField::StatusDay, SapField::DeductionMonth, SapField::StatusYear, SapField::PersonnelNumber,
    SapField::Amount,    SapField::WageCode,       SapField::ActiveFlag,
};

// The amount's digits, and its pattern for Format (the decimal separator is
// the regional one).
inline constexpr std::size_t SapAmountIntegerDigits = 10;
inline constexpr std::size_t SapAmountDecimals = 2;
inline constexpr std::string_view SapAmountPattern = "0000000000.00";
static_assert(SapAmountPattern.find('.') == SapAmountIntegerDigits
              && SapAmountPattern.size() == SapAmountIntegerDigits + 1 + SapAmountDecimals);

inline constexpr char SapActive = '1';
inline constexpr char SapPassive = '0';

inline constexpr bool isSapDateField(SapField field)
{
    return field == SapField::StatusDay || field == SapField::DeductionMonth || field == SapField::StatusYear;
}

// The text of one of the date fields for a record of this status date.
std::string sapDateFieldText(SapField field, Date statusDate);

// The date fields the table opens with, written together: how every record
// of this status date begins.
std::string sapDatePrefix(Date statusDate);

} // namespace zelsap
