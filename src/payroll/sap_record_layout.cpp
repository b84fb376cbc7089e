/*
 * Turns a status date into the text of a record's date fields: a two-digit day, the month minus
 * one, and a two-digit year.
 */
#include "payroll/sap_record_layout.h"

namespace zelsap {
namespace {

std::string twoDigits(int n)
{
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

} // namespace

std::string sapDateFieldText(SapField field, Date statusDate)
{
    switch (field) {
    case SapField::StatusDay: return twoDigits(statusDate.day());
    case SapField::DeductionMonth: return std::to_string(statusDate.month() - 1);
    case SapField::StatusYear: return twoDigits(statusDate.year() % 100);
    case SapField::PersonnelNumber:
    case SapField::Amount:
    case SapField::WageCode:
    case SapField::ActiveFlag: break;
    }
    return {};
}

std::string sapDatePrefix(Date statusDate)
{
    std::string prefix;
    // Stops at the first field that is not a date; a status date of 15 March 2024 gives "15", "2"
    // and "24", so "15224".
    for (const SapField field : SapRecordFields) {
        if (!isSapDateField(field))
            break;
        prefix += sapDateFieldText(field, statusDate);
    }
    return prefix;
}

} // namespace zelsap
