#pragma once
// Date/Time values of a Jet file, read from their raw 8-byte number: whole
// days since 30.12.1899 and the time of day as the fraction. Before that day
// the number is negative but the fraction still counts forward from
// midnight (-1.25 is 29.12.1899, 06:00).
#include "values/date.h"

#include <optional>
#include <string>

namespace zelsap {

struct JetDateParts {
    Date date;
    int seconds = 0; // of the day, 0 … 86399
};

// nullopt when the number is no date Access can hold (outside 1.1.100 …
// 31.12.9999, or not a number).
std::optional<JetDateParts> jetDateParts(double raw);

// "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when there is a time of day.
std::string isoText(const JetDateParts& parts);

} // namespace zelsap
