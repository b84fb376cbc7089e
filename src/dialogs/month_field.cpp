/*
 * Turns a trimmed month-field text "MM.JJ" into the first day of that month. It checks the field
 * lengths, the month range and the century.
 */
#include "dialogs/month_field.h"

#include "values/field_text.h"

#include <cctype>

namespace zelsap {
namespace {

// Accepts one to four ASCII digits only, so the value stays at most 9999 and cannot overflow; a
// sign, blank or other character gives nullopt.
std::optional<int> digits(const std::string& text)
{
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool monthFieldEmpty(const std::string& text)
{
    const std::string t = Trim(text);
    return t.empty() || t == "0" || t == ".";
}

std::optional<Date> monthFieldDate(const std::string& text)
{
    const std::string t = Trim(text);
    const auto dot = t.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string monthText = t.substr(0, dot);
    const std::string yearText = t.substr(dot + 1);
    const auto month = digits(monthText);
    const auto year = digits(yearText);
    // The month needs one or two digits: "1.24" passes, "001.24" fails.
    if (!month || !year || monthText.size() > 2 || (yearText.size() != 2 && yearText.size() != 4))
        return std::nullopt;
    if (*month < 1 || *month > 12)
        return std::nullopt;
    int fullYear = *year;
    // Pivot at 30: "03.29" becomes 2029, "03.30" becomes 1930.
    if (yearText.size() == 2)
        fullYear += (*year < 30) ? 2000 : 1900;
    // Only a four-digit year below 100, such as "01.0099", reaches this and is refused.
    if (fullYear < 100)
        return std::nullopt;
    return Date::serial(fullYear, *month, 1);
}

} // namespace zelsap
