/*
 * Implements the conversions of Variant. Each asX method goes through numeric(), which visits the
 * stored alternative and yields a double, or raises the runtime errors for Null, arrays and
 * non-numeric text. Whole-number targets then pass through roundHalfEven with their own range.
 * Text output uses doubleText and currencyText, which put the regional decimal separator in place
 * of the point. Text input uses parseNumber, which turns it back into a point. All three read
 * RegionalSettings::current() at each call.
 */
#include "values/variant.h"

#include "values/number_text.h"
#include "values/regional_settings.h"
#include "values/runtime_error.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace zelsap {
namespace {

// Overloaded merges the lambdas below into one visitor for std::visit, one lambda per storage
// alternative. The deduction guide lets it be built from a braced list of lambdas without naming
// their types.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// VB's conversions to whole numbers round halves to even.
long long roundHalfEven(double value, long long low, long long high)
{
    // std::nearbyint follows the current floating-point rounding mode. Under the default
    // round-to-nearest mode, halves go to even: 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value);
    // The range is checked on the rounded value, so 255.4 rounds to 255 and fits a Byte, while
    // 255.6 rounds to 256 and overflows. NaN and infinities fail isfinite and overflow too.
    if (!std::isfinite(rounded) || rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
        throwOverflow();
    return static_cast<long long>(rounded);
}

// Numbers in a text may use the regional decimal separator or a point.
bool parseNumber(const std::string& text, double& out)
{
    std::string normal;
    const auto& rs = RegionalSettings::current();
    // Each regional separator becomes a point and every blank is dropped, so with a comma
    // separator '1 234,5' reaches textToDouble as '1234.5'. A point already in the text is kept as
    // it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, rs.decimalSeparator.size(), rs.decimalSeparator) == 0) {
            normal += '.';
            // Skips the rest of a separator longer than one character; the loop's own increment
            // then moves past its last character.
            i += rs.decimalSeparator.size() - 1;
        } else if (text[i] != ' ') {
            normal += text[i];
        }
    }
    const std::optional<double> value = textToDouble(normal);
    // A text that textToDouble rejects leaves out untouched and reports false.
    if (!value)
        return false;
    out = *value;
    return true;
}

std::string doubleText(double v)
{
    std::string text = doubleToText(v);
    const auto& sep = RegionalSettings::current().decimalSeparator;
    // The first point found takes the regional separator, so 2.5 shows as '2,5' under a comma
    // separator.
    if (auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, sep);
    return text;
}

// An amount exactly, without trailing zeros, as CStr writes a Currency.
std::string currencyText(zelsap::Currency v)
{
    std::string text = v.toPlainText();
    // Trailing zeros are cut first, and a point left at the end goes next: '12.50' becomes '12.5',
    // and '12.00' becomes '12.' and then '12'.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    else
        text.replace(text.find('.'), 1, RegionalSettings::current().decimalSeparator);
    return text;
}

} // namespace

bool Variant::isNumeric() const
{
    // Boolean and Date count as numeric because numeric() gives them a value (-1 or 0, and the
    // serial number). A String counts only when parseNumber accepts it. Empty, Null and the array
    // fall to false, although numeric() gives Empty the value 0.
    switch (kind()) {
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
    case Kind::Currency: case Kind::Double: case Kind::Date:
        return true;
    case Kind::String: {
        double ignored = 0;
        return parseNumber(std::get<std::string>(value_), ignored);
    }
    default:
        return false;
    }
}

const char* Variant::kindName() const
{
    // The names follow the order of the Storage alternatives, so the variant's index picks the
    // name; an added alternative needs its name at the same position.
    static const char* const names[] = {"Empty", "Null", "Boolean", "Byte", "Integer", "Long",
                                        "Currency", "Date", "Double", "String", "Integer()"};
    return names[value_.index()];
}

double Variant::numeric() const
{
    // True maps to -1 and Empty to 0. A String is parsed as in isNumeric, and otherwise raises a
    // type mismatch that quotes the text.
    return std::visit(Overloaded{
        [](Empty) { return 0.0; },
        [](Null) -> double { throw RuntimeError(vb_error::InvalidUseOfNull, "Unzulässige Verwendung von Null"); },
        [](bool v) { return v ? -1.0 : 0.0; },
        [](std::uint8_t v) { return double(v); },
        [](std::int16_t v) { return double(v); },
        [](std::int32_t v) { return double(v); },
        [](zelsap::Currency v) { return v.toDouble(); },
        [](zelsap::Date v) { return double(v.serialNumber()); },
        [](double v) { return v; },
        [](const std::string& v) {
            double out = 0;
            if (!parseNumber(v, out))
                throwTypeMismatch("'" + v + "' ist keine Zahl");
            return out;
        },
        [](const std::vector<std::int16_t>&) -> double { throwTypeMismatch("Datenfeld statt Zahl"); },
    }, value_);
}

std::string Variant::asText() const
{
    // Whole numbers go through std::to_string and so carry no separator. Currency and Double use
    // the regional helpers above, and Date uses the short date pattern.
    return std::visit(Overloaded{
        [](Empty) { return std::string(); },
        [](Null) -> std::string { throw RuntimeError(vb_error::InvalidUseOfNull, "Unzulässige Verwendung von Null"); },
        [](bool v) { return std::string(v ? "Wahr" : "Falsch"); },
        [](std::uint8_t v) { return std::to_string(v); },
        [](std::int16_t v) { return std::to_string(v); },
        [](std::int32_t v) { return std::to_string(v); },
        [](zelsap::Currency v) { return currencyText(v); },
        [](zelsap::Date v) { return RegionalSettings::current().formatShortDate(v); },
        [](double v) { return doubleText(v); },
        [](const std::string& v) { return v; },
        [](const std::vector<std::int16_t>&) -> std::string { throwTypeMismatch("Datenfeld statt Text"); },
    }, value_);
}

// The whole-number conversions share roundHalfEven with their own bounds. Under a comma separator
// the text '2,5' gives 2, and '300' overflows a Byte.
std::uint8_t Variant::asByte() const { return static_cast<std::uint8_t>(roundHalfEven(numeric(), 0, 255)); }

std::int16_t Variant::asInteger() const { return static_cast<std::int16_t>(roundHalfEven(numeric(), -32768, 32767)); }

std::int32_t Variant::asLong() const
{
    return static_cast<std::int32_t>(roundHalfEven(numeric(), std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

double Variant::asDouble() const { return numeric(); }

zelsap::Currency Variant::asCurrency() const
{
    // A stored Currency is returned as it is, so it never makes the round trip through a double.
    if (kind() == Kind::Currency)
        return std::get<zelsap::Currency>(value_);
    return zelsap::Currency::fromDouble(numeric());
}

bool Variant::asBoolean() const
{
    // The words of both languages are recognised before the numeric fallback. Any other text must
    // be numeric, and every nonzero value, such as -1 or 0.5, gives true.
    if (kind() == Kind::String) {
        const auto& s = std::get<std::string>(value_);
        if (s == "Wahr" || s == "True")
            return true;
        if (s == "Falsch" || s == "False")
            return false;
    }
    return numeric() != 0.0;
}

zelsap::Date Variant::asDate() const
{
    // A text is tried first in the regional short date pattern, then in ISO form. Every other
    // numeric kind is taken as a serial number, and a number that fromSerialNumber rejects raises
    // an overflow.
    switch (kind()) {
    case Kind::Date:
        return std::get<zelsap::Date>(value_);
    case Kind::String: {
        const auto& s = std::get<std::string>(value_);
        if (auto d = RegionalSettings::current().parseShortDate(s))
            return *d;
        if (auto d = zelsap::Date::fromIso(s))
            return *d;
        throwTypeMismatch("'" + s + "' ist kein Datum");
    }
    case Kind::Null:
        throw RuntimeError(vb_error::InvalidUseOfNull, "Unzulässige Verwendung von Null");
    case Kind::IntegerArray:
        throwTypeMismatch("Datenfeld statt Datum");
    default:
        if (const auto date = zelsap::Date::fromSerialNumber(numeric()))
            return *date;
        throwOverflow();
    }
}

const std::vector<std::int16_t>& Variant::asIntegerArray() const
{
    if (kind() != Kind::IntegerArray)
        throwTypeMismatch(std::string(kindName()) + " statt Datenfeld");
    return std::get<std::vector<std::int16_t>>(value_);
}

} // namespace zelsap
