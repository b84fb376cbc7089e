#pragma once
// Money as the system keeps it: a 64-bit integer of ten-thousandths.
// Arithmetic is exact; overflow raises error 6 instead of wrapping.
#include <compare>
#include <cstdint>
#include <string>

namespace zelsap {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    // Exact constructors; there is deliberately no implicit double.
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static Currency fromUnits(std::int64_t units);
    // Rounds to four decimals, halves away from zero; error 6 out of range.
    static Currency fromDouble(double value);
    // Parses "1234.5", "-0.01" (point as separator, no grouping); error 13 otherwise.
    static Currency parse(const std::string& text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // The value written with a point and four decimals, for SQL texts and logs.
    std::string toPlainText() const;

    // Rounded to whole cents, halves away from zero (the VAT rule).
    Currency roundedToCents() const;
    Currency abs() const;
    bool isZero() const { return raw_ == 0; }

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Product of two amounts, rounded to four decimals halves away from zero.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t factor);
    friend Currency operator*(std::int64_t factor, Currency a) { return a * factor; }
    // Quotient rounded to four decimals halves away from zero; error 11 for 0.
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, std::int64_t divisor);

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

} // namespace zelsap
