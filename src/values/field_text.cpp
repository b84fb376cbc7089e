/*
 * Turns variant field values into texts, flags and codes for the forms. Null and empty read as
 * absent, and wholeNumber recognises number texts.
 */
#include "values/field_text.h"

#include "values/format.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace zelsap {
namespace {

// A text of digits only, a leading sign allowed, blanks around ignored.
std::optional<long long> wholeNumber(const std::string& text)
{
    const std::string digits = Trim(text);
    const std::size_t start = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    // At most 18 digits keep stoll within long long; a bare sign or an empty text is not a number.
    if (start == digits.size() || digits.size() - start > 18)
        return std::nullopt;
    for (std::size_t k = start; k < digits.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(digits[k])))
            return std::nullopt;
    return std::stoll(digits);
}

} // namespace

std::string RTrim(std::string text)
{
    // For an all-blank text, find_last_not_of gives npos and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : RTrim(text.substr(first));
}

std::string fieldText(const Variant& value)
{
    return value.isNull() || value.isEmpty() ? std::string() : value.asText();
}

bool isPresent(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return false;
    return value.kind() != Variant::Kind::String || !value.asText().empty();
}

bool isTrueFlag(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return false;
    if (value.kind() == Variant::Kind::String) {
        const auto number = wholeNumber(value.asText());
        // A text flag is true only when it reads as a non-zero whole number, so "yes" or "1.5" is
        // false.
        return number && *number != 0;
    }
    return value.isNumeric() && value.asDouble() != 0.0;
}

std::string codeText(const Variant& value, const RegionalSettings& settings)
{
    if (!isPresent(value))
        return {};
    if (value.kind() == Variant::Kind::String) {
        const std::string text = value.asText();
        // Whole-number texts, blanks trimmed, go through Format with the pattern 0000 as numeric
        // values do; any other text is returned as it stands.
        if (const auto number = wholeNumber(text))
            return Format(*number, "0000", settings);
        return text;
    }
    if (value.isNumeric())
        return Format(std::llround(value.asDouble()), "0000", settings);
    return value.asText();
}

} // namespace zelsap
