#pragma once
// The value of a month input field "MM.JJ": the text as typed, which is
// empty or "0" when nothing was entered, and converts to the first day of
// that month.
#include "common/date.h"

#include <optional>
#include <string>

namespace zelsap {

// Nothing entered: empty, blanks, "0" or the bare mask ".".
bool monthFieldEmpty(const std::string& text);

// The first day of the month typed as "MM.JJ" (also "M.JJ" and "MM.JJJJ");
// two-digit years fall into 1930..2029. nullopt when the text is no month.
std::optional<Date> monthFieldDate(const std::string& text);

} // namespace zelsap
