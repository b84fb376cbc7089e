#pragma once
// Doubles to and from text with a point as decimal separator, whatever C
// locale the process runs under (a Qt application sets the user's locale,
// under which the C library would write and expect a comma).
#include <optional>
#include <string>
#include <string_view>

namespace zelsap {

// Shortest form with at most `digits` significant digits, like "%.15g".
std::string doubleToText(double value, int digits = 15);

// A decimal number with an optional sign and exponent, the whole text;
// nullopt otherwise or when it is not finite.
std::optional<double> textToDouble(std::string_view text);

} // namespace zelsap
