#include "dialogs/month_field.h"

#include "common/field_text.h"

#include <cctype>

namespace zelsap {
namespace {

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
    const std::string monatText = t.substr(0, dot);
    const std::string jahrText = t.substr(dot + 1);
    const auto monat = digits(monatText);
    const auto jahr = digits(jahrText);
    if (!monat || !jahr || monatText.size() > 2 || (jahrText.size() != 2 && jahrText.size() != 4))
        return std::nullopt;
    if (*monat < 1 || *monat > 12)
        return std::nullopt;
    int volljahr = *jahr;
    if (jahrText.size() == 2)
        volljahr += (*jahr < 30) ? 2000 : 1900;
    if (volljahr < 100)
        return std::nullopt;
    return Date::serial(volljahr, *monat, 1);
}

} // namespace zelsap
