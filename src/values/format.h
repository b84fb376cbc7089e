#pragma once
// VB's Format for exactly the patterns this system uses:
// "#,##0.00", "#,##.00", "#,##0", "0000000000.00", "00000", "0000", "000", "00", "#00",
// "mm.yyyy", "mm.yy", "dd", "DD", "yyyy", "YYYY", "yy", "YY", "dd.mm.yyyy"
// and the short date (Format(date) without pattern). Amounts round halves
// away from zero; negative amounts get a leading minus (an amount that rounds
// to zero shows none, so a total never reads "-0,00"); separators come from
// the regional settings in force.
#include "values/currency.h"
#include "values/date.h"
#include "values/regional_settings.h"
#include "values/variant.h"

#include <string>
#include <string_view>

namespace zelsap {

std::string Format(Currency amount, std::string_view pattern,
                   const RegionalSettings& settings = RegionalSettings::current());
std::string Format(long long number, std::string_view pattern,
                   const RegionalSettings& settings = RegionalSettings::current());
std::string Format(Date date, std::string_view pattern,
                   const RegionalSettings& settings = RegionalSettings::current());
// The short date of the regional settings.
std::string Format(Date date, const RegionalSettings& settings = RegionalSettings::current());
// Dispatches on the kind of the value: dates to the date patterns, numbers
// to the number patterns; Null and Empty give "". Error 13 for a pattern
// that does not fit the value.
std::string Format(const Variant& value, std::string_view pattern,
                   const RegionalSettings& settings = RegionalSettings::current());

} // namespace zelsap
