/*
 * Implements Currency on raw ten-thousandths, doing each intermediate step in a 128-bit integer
 * and narrowing through checked, which raises overflow outside int64. divideRounded rounds
 * products and quotients. parse turns text into raw values. fromDouble rounds directly away from
 * halves and falls back on parsing the double's decimal text near them.
 */
#include "values/currency.h"

#include "values/digits.h"
#include "values/number_text.h"
#include "values/runtime_error.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace zelsap {
namespace {

// A GCC/Clang extension; the product of two int64 raw values fits in it.
__extension__ typedef __int128 Wide;

std::int64_t checked(Wide value)
{
    if (value > std::numeric_limits<std::int64_t>::max() ||
        value < std::numeric_limits<std::int64_t>::min())
        throwOverflow();
    return static_cast<std::int64_t>(value);
}

// Integer division rounding halves away from zero.
Wide divideRounded(Wide numerator, Wide denominator)
{
    if (denominator == 0)
        throw RuntimeError(vb_error::DivisionByZero, "Division durch Null");
    // A negative denominator is moved onto the numerator, so only the numerator's sign decides the
    // rounding direction.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    // Halves go away from zero: 7/2 gives 3 remainder 1, and twice 1 is at least 2, so 4; -7/2
    // gives -3 remainder -1, so -4.
    const Wide twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

} // namespace

Currency Currency::fromUnits(std::int64_t units) { return Currency(checked(Wide(units) * Scale)); }

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throwOverflow();
    // Decide the half on the decimal text of the double, so 0.00005 (stored
    // as 5.0000000000000002e-05) and 1.00005 round as they read.
    const double scaled = value * Scale;
    // 9.2e18 stays below the int64 maximum of about 9.22e18, so the casts below cannot overflow.
    if (std::fabs(scaled) > 9.2e18)
        throwOverflow();
    // Below 10^9 the decimal text (15 digits) lies within 5e-3 of the scaled
    // value: unless that value sits near a half, text and double round alike
    // and the text can be skipped. Money from the database (next to a whole
    // number) and measured text widths take this way.
    if (std::fabs(value) < 1e9) {
        const double bottom = std::floor(scaled);
        // nearbyint decides only when scaled lies more than 0.01 from a half: 12.34567 scales to
        // 123456.7, 0.2 from the half, and gives 123457.
        if (std::fabs(scaled - bottom - 0.5) > 0.01)
            return Currency(static_cast<std::int64_t>(std::nearbyint(scaled)));
    }
    try {
        return parse(doubleToText(value));
    } catch (const RuntimeError&) {
        // If parse rejects the text, llround rounds the scaled double halves away from zero.
        return Currency(static_cast<std::int64_t>(std::llround(scaled)));
    }
}

Currency Currency::parse(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    Wide units = 0, fraction = 0, fractionScale = 1;
    bool digits = false, rounding = false;
    int fractionDigits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        units = units * 10 + (text[i] - '0');
        digits = true;
        // More units than the int64 maximum stop with overflow at once; the scaled total is
        // checked later.
        if (units > Wide(std::numeric_limits<std::int64_t>::max()))
            throwOverflow();
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            digits = true;
            // Only four fraction digits are kept, and a fifth digit of 5 or more sets rounding;
            // later digits are ignored. So "0.00005" gives raw 1 and "0.000049" gives 0.
            if (fractionDigits < 4) {
                fraction = fraction * 10 + (text[i] - '0');
                fractionScale *= 10;
            } else if (fractionDigits == 4) {
                rounding = text[i] >= '5';
            }
            ++fractionDigits;
        }
    }
    int exponent = 0;
    if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent form of a double's text: sign and up to three digits.
        std::size_t j = i + 1;
        const bool negativeExponent = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        const std::size_t start = j;
        while (j < text.size() && j - start < 3 && std::isdigit(static_cast<unsigned char>(text[j])))
            exponent = exponent * 10 + (text[j++] - '0');
        if (j == start)
            throwTypeMismatch("'" + text + "' ist kein Betrag");
        if (negativeExponent)
            exponent = -exponent;
        i = j;
    }
    if (!digits || i != text.size())
        throwTypeMismatch("'" + text + "' ist kein Betrag");
    // The fraction is scaled to four places: "1.5" has fraction 5 and fractionScale 10, giving
    // 10000 + 5000 = 15000. The rounding unit is added before the sign, so negatives round away
    // from zero too.
    Wide raw = units * Scale + fraction * (Scale / fractionScale) + (rounding ? 1 : 0);
    // A text with an exponent is reparsed whole as a double, and the digits gathered above are
    // discarded.
    if (exponent != 0) {
        // Only the rare exponent form of very small or large doubles.
        const std::optional<double> value = textToDouble(text);
        const double scaled = value ? *value * Scale : 0.0;
        if (!value || !(std::fabs(scaled) <= 9.2e18))
            throwOverflow();
        return Currency(checked(Wide(std::llround(scaled))));
    }
    return Currency(checked(negative ? -raw : raw));
}

std::string Currency::toPlainText() const
{
    const Wide v = raw_;
    const Wide a = v < 0 ? -v : v;
    const auto units = static_cast<unsigned long long>(a / Scale);
    const auto frac = static_cast<unsigned long long>(a % Scale);
    std::string text = v < 0 ? "-" : "";
    appendPadded(text, units);
    text += '.';
    appendPadded(text, frac, 4);
    return text;
}

Currency Currency::roundedToCents() const { return Currency(checked(divideRounded(raw_, 100) * 100)); }

Currency Currency::abs() const { return raw_ < 0 ? -*this : *this; }

Currency Currency::operator-() const { return Currency(checked(-Wide(raw_))); }

Currency& Currency::operator+=(Currency other)
{
    raw_ = checked(Wide(raw_) + other.raw_);
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    raw_ = checked(Wide(raw_) - other.raw_);
    return *this;
}

Currency operator*(Currency a, Currency b) { return Currency(checked(divideRounded(Wide(a.raw_) * b.raw_, Currency::Scale))); }

Currency operator*(Currency a, std::int64_t factor) { return Currency(checked(Wide(a.raw_) * factor)); }

Currency operator/(Currency a, Currency b) { return Currency(checked(divideRounded(Wide(a.raw_) * Currency::Scale, b.raw_))); }

Currency operator/(Currency a, std::int64_t divisor) { return Currency(checked(divideRounded(a.raw_, divisor))); }

} // namespace zelsap
