/*
 * Keeps the process-wide regional settings in one function-local object: current() returns it and
 * setCurrent overwrites it. RegionalSettingsScope saves a copy and restores it when it ends. Short
 * dates are formatted and parsed by walking the pattern's tokens. Parsing reads at most two digits
 * for day and month and four for year, matches literals exactly, and expands two-digit years.
 */
#include "values/regional_settings.h"

#include "values/digits.h"

#include <cctype>

namespace zelsap {
namespace {

RegionalSettings& processSettings()
{
    // Created with the defaults on first use. current() hands out a reference to this object, so
    // setCurrent also changes what earlier callers hold.
    static RegionalSettings settings;
    return settings;
}

// Splits the pattern into runs of one letter ("dd", "MM", "yyyy") or literals.
template <typename Visit>
void forEachToken(const std::string& pattern, Visit visit)
{
    for (std::size_t i = 0; i < pattern.size();) {
        // A letter takes all identical letters that follow it, case included, so "dD" is two
        // tokens. Every other character is a token of its own.
        std::size_t j = i + 1;
        if (std::isalpha(static_cast<unsigned char>(pattern[i])))
            while (j < pattern.size() && pattern[j] == pattern[i])
                ++j;
        visit(pattern.substr(i, j - i));
        i = j;
    }
}

int expandYear(int year, std::size_t digits)
{
    if (digits > 2)
        return year;
    // Examples: "29" gives 2029, "30" gives 1930, "5" gives 2005.
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

const RegionalSettings& RegionalSettings::current() { return processSettings(); }

void RegionalSettings::setCurrent(const RegionalSettings& settings) { processSettings() = settings; }

std::string RegionalSettings::formatShortDate(Date date) const
{
    std::string out;
    forEachToken(shortDatePattern, [&](const std::string& token) {
        const char c = token[0];
        const int width = token.size() >= 2 ? 2 : 1;
        if (c == 'd' || c == 'D') {
            appendPadded(out, static_cast<unsigned>(date.day()), width);
        } else if (c == 'M') {
            appendPadded(out, static_cast<unsigned>(date.month()), width);
        } else if (c == 'y' || c == 'Y') {
            // "yy" prints 2024 as "24"; three or more letters print the full year.
            const bool shortcut = token.size() <= 2;
            appendPadded(out, static_cast<unsigned>(shortcut ? date.year() % 100 : date.year()), shortcut ? 2 : 4);
        } else {
            out += token;
        }
    });
    return out;
}

std::optional<Date> RegionalSettings::parseShortDate(const std::string& text) const
{
    int day = -1, month = -1, year = -1;
    std::size_t yearDigits = 0, pos = 0;
    bool ok = true;
    forEachToken(shortDatePattern, [&](const std::string& token) {
        if (!ok)
            return;
        const char c = token[0];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            const std::size_t start = pos;
            const std::size_t maxDigits = (c == 'y' || c == 'Y') ? 4 : 2;
            // Because the digit count is capped, a pattern without separators such as "ddMMyyyy"
            // can still be split. "5.3.24" against "dd.MM.yyyy" gives day 5, month 3 and year 24.
            while (pos < text.size() && pos - start < maxDigits &&
                   std::isdigit(static_cast<unsigned char>(text[pos])))
                ++pos;
            if (pos == start) {
                ok = false;
                return;
            }
            const int value = std::stoi(text.substr(start, pos - start));
            if (c == 'd' || c == 'D')
                day = value;
            else if (c == 'M')
                month = value;
            else {
                year = value;
                yearDigits = pos - start;
            }
        } else if (text.compare(pos, token.size(), token) == 0) {
            pos += token.size();
        } else {
            ok = false;
        }
    });
    // Every field must have been read and the whole text consumed.
    if (!ok || pos != text.size() || day < 1 || day > 31 || month < 1 || month > 12 || year < 0)
        return std::nullopt;
    year = expandYear(year, yearDigits);
    // Only reached with three or four typed digits below 100, such as "0099".
    if (year < 100)
        return std::nullopt;
    const Date date = Date::serial(year, month, day);
    if (date.month() != month)
        return std::nullopt;
    return date;
}

// Scopes nest and restore in reverse order; the guard cannot be copied, so each saved state is
// restored exactly once.
RegionalSettingsScope::RegionalSettingsScope(const RegionalSettings& settings)
    : previous_(RegionalSettings::current())
{
    RegionalSettings::setCurrent(settings);
}

RegionalSettingsScope::~RegionalSettingsScope() { RegionalSettings::setCurrent(previous_); }

} // namespace zelsap
