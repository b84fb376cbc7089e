/*
 * Formats amounts, whole numbers and dates as text for a fixed set of VB-style patterns. Number
 * patterns are looked up by exact text in a table. Both numeric overloads turn the value into a
 * sign plus an unsigned magnitude in ten-thousandths and hand it to formatNumber, which rounds,
 * pads, groups and appends decimals using the regional separators. Date patterns are read as runs
 * of one letter, ignoring case. The Variant overload dispatches on the value's kind; a pattern
 * from the wrong family raises a type mismatch, and an unknown pattern raises an
 * invalid-procedure-call error.
 */
#include "values/format.h"

#include "values/digits.h"
#include "values/runtime_error.h"

#include <array>
#include <cctype>

namespace zelsap {
namespace {

// 128 bits hold both the magnitude of the most negative 64-bit raw amount and a long long
// multiplied by Currency::Scale, so neither negation nor scaling can overflow.
__extension__ typedef unsigned __int128 Magnitude;

// One supported number pattern, reduced to the few facts formatNumber needs.
struct NumberPattern {
    std::string_view text;
    // Zero for "#,##.00", so half a unit prints as ",50" there, while "#,##0.00" prints "0,50".
    int minIntegerDigits; // digits shown even when they are zero
    bool grouping;        // thousands separator between groups of three
    int decimals;
};

// Matched by exact text only; "#00" behaves the same as "00".
constexpr std::array<NumberPattern, 9> NumberPatterns{{
    {"#,##0.00", 1, true, 2},
    {"#,##0", 1, true, 0},
    {"#,##.00", 0, true, 2},
    {"0000000000.00", 10, false, 2},
    {"00000", 5, false, 0},
    {"0000", 4, false, 0},
    {"000", 3, false, 0},
    {"00", 2, false, 0},
    {"#00", 2, false, 0},
}};

// Raised for any pattern outside the table, and for a date token the date overload does not know.
[[noreturn]] void unsupported(std::string_view pattern)
{
    throw RuntimeError(vb_error::InvalidProcedureCall,
                       "Das Formatmuster \"" + std::string(pattern) + "\" wird nicht unterstützt");
}

const NumberPattern* findNumberPattern(std::string_view pattern)
{
    for (const auto& p : NumberPatterns)
        if (p.text == pattern)
            return &p;
    return nullptr;
}

// Any letter makes the pattern count as a date pattern. This decides which error a number gets,
// and whether a text Variant is read as a date.
bool isDatePattern(std::string_view pattern)
{
    for (const char c : pattern)
        if (std::isalpha(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// A known number pattern always wins. Otherwise one of the two calls below throws, so the function
// never falls off its end. `what` names the value in the type-mismatch message.
const NumberPattern& numberPattern(std::string_view pattern, const char* what)
{
    if (const NumberPattern* p = findNumberPattern(pattern))
        return *p;
    if (isDatePattern(pattern))
        throwTypeMismatch(std::string(what) + " passt nicht zum Datumsmuster \"" + std::string(pattern) + "\"");
    unsupported(pattern);
}

// The do-while yields "0" for zero. formatNumber never passes zero, though, so that the pattern's
// minimum digits decide instead.
std::string digitsOf(Magnitude value)
{
    std::string out;
    do {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return out;
}

// Formats a magnitude given in ten-thousandths. Rounds halves away from
// zero; a value that rounds to zero carries no minus sign, so the protocol
// never shows "-0,00".
std::string formatNumber(bool negative, Magnitude tenThousandths, const NumberPattern& pattern,
                         const RegionalSettings& settings)
{
    // Example: raw 12345678 (1234.5678) with "#,##0.00": unit 100, rounded (12345678+50)/100 =
    // 123457, whole 1234, fraction 57, giving "1.234,57". With "0000": unit 10000, rounded 1235,
    // fraction 0, giving "1235".
    const Magnitude unit = pattern.decimals == 2 ? 100 : 10000;
    const Magnitude rounded = (tenThousandths + unit / 2) / unit;
    const Magnitude fractionScale = pattern.decimals == 2 ? 100 : 1;
    const Magnitude whole = rounded / fractionScale;
    const Magnitude fraction = rounded % fractionScale;

    std::string integer = whole == 0 ? std::string() : digitsOf(whole);
    if (integer.size() < static_cast<std::size_t>(pattern.minIntegerDigits))
        integer.insert(0, pattern.minIntegerDigits - integer.size(), '0');
    // Separators are inserted from the right, so earlier insertions do not shift later positions.
    // "1234567" becomes "1234.567" and then "1.234.567".
    if (pattern.grouping)
        for (std::size_t pos = integer.size(); pos > 3; pos -= 3)
            integer.insert(pos - 3, settings.thousandsSeparator);

    // Example: raw -40 (-0.004) with two decimals rounds to 0 and prints "0,00" without a minus.
    std::string out = (negative && rounded != 0) ? "-" : "";
    out += integer;
    if (pattern.decimals == 2) {
        out += settings.decimalSeparator;
        appendPadded(out, static_cast<unsigned>(fraction), 2);
    }
    return out;
}

// Only the last two digits are kept, so the year 2024 prints "24".
std::string twoDigits(int value) { return padded(static_cast<unsigned>(value % 100), 2); }

} // namespace

std::string Format(Currency amount, std::string_view pattern, const RegionalSettings& settings)
{
    const NumberPattern& p = numberPattern(pattern, "ein Betrag");
    const std::int64_t raw = amount.raw();
    // The negation is done in 128 bits, so the most negative raw value gets its true magnitude.
    const Magnitude magnitude = raw < 0 ? Magnitude(0) - Magnitude(raw) : Magnitude(raw);
    return formatNumber(raw < 0, magnitude, p, settings);
}

std::string Format(long long number, std::string_view pattern, const RegionalSettings& settings)
{
    const NumberPattern& p = numberPattern(pattern, "eine Zahl");
    const Magnitude magnitude = number < 0 ? Magnitude(0) - Magnitude(number) : Magnitude(number);
    // Scaled to the same ten-thousandths as an amount, so 5 with "#,##0.00" gives "5,00".
    return formatNumber(number < 0, magnitude * Currency::Scale, p, settings);
}

std::string Format(Date date, std::string_view pattern, const RegionalSettings&)
{
    // Day, month and year tokens in either case (as the system writes "DD"
    // and "YYYY" beside "dd" and "yyyy"); everything else is literal.
    if (findNumberPattern(pattern))
        throwTypeMismatch("ein Datum passt nicht zum Zahlenmuster \"" + std::string(pattern) + "\"");
    std::string out;
    // Example: "dd.mm.yyyy" for 5 March 2024 gives "05.03.2024". Here "mm" means month in either
    // case.
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        std::size_t run = 1;
        while (i + run < pattern.size() &&
               std::tolower(static_cast<unsigned char>(pattern[i + run])) == c)
            ++run;
        if (c == 'd' && run == 2) {
            out += twoDigits(date.day());
        } else if (c == 'm' && run == 2) {
            out += twoDigits(date.month());
        } else if (c == 'y' && run == 2) {
            out += twoDigits(date.year());
        } else if (c == 'y' && run == 4) {
            appendPadded(out, static_cast<unsigned>(date.year()), 4);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                   c == '#') {
            // Reached by runs such as "d", "ddd", "yyy" or "m", and by any digit or '#'.
            unsupported(pattern);
        } else {
            // Literal runs are copied with their original characters.
            out.append(pattern.substr(i, run));
        }
        i += run;
    }
    return out;
}

std::string Format(Date date, const RegionalSettings& settings) { return settings.formatShortDate(date); }

std::string Format(const Variant& value, std::string_view pattern, const RegionalSettings& settings)
{
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return {};
    case Variant::Kind::Date:
        return Format(value.asDate(), pattern, settings);
    case Variant::Kind::String:
        // A text is read as what the pattern expects, as the system's Format does.
        if (isDatePattern(pattern))
            return Format(value.asDate(), pattern, settings);
        return Format(value.asCurrency(), pattern, settings);
    case Variant::Kind::IntegerArray:
        throwTypeMismatch("Datenfeld statt Wert");
    case Variant::Kind::Currency:
    case Variant::Kind::Double:
        return Format(value.asCurrency(), pattern, settings);
    // Every remaining kind goes through asLong to the whole-number overload.
    default:
        return Format(static_cast<long long>(value.asLong()), pattern, settings);
    }
}

} // namespace zelsap
