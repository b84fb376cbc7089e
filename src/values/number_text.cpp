/*
 * Converts with std::to_chars and std::from_chars, which ignore the C locale, so the decimal
 * separator is always a point.
 */
#include "values/number_text.h"

#include <charconv>
#include <cmath>

namespace zelsap {

std::string doubleToText(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::optional<double> textToDouble(std::string_view text)
{
    // from_chars accepts no leading '+', so one is stripped here; "+" alone or "++1" gives
    // nullopt.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, and an out-of-range or non-finite result is rejected.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace zelsap
