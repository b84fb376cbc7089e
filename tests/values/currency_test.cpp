/*
 * Checks Currency, a fixed-point amount with four decimals kept as a scaled 64-bit raw value
 * (350.0 is raw 3500000): how doubles and text become raw values and round, that arithmetic stays
 * exact, and which error numbers overflow, division by zero and bad text raise.
 */
#include "values/currency.h"
#include "values/number_text.h"
#include "values/runtime_error.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zelsap::test {

TEST(Currency, FromDoubleRoundsHalvesAwayFromZero)
{
    struct Case { double in; std::int64_t raw; };
    // Halves go away from zero: 0.00005 gives raw 1, -0.00005 gives -1, and 1.23455 gives 12346
    // while 1.23454 stays 12345.
    for (const Case c : {Case{0.00005, 1}, Case{-0.00005, -1}, Case{1.23454, 12345},
                         Case{1.23455, 12346}, Case{-1.23455, -12346}, Case{350.0, 3500000}}) {
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
    }
}

TEST(Currency, FromDoubleReadsStoredAmountsAsTheirDecimalText)
{
    // Amounts with up to four decimals, as money columns hold them, small
    // and large and on both sides of zero, near the 10^9 bound as well.
    for (const char* text : {"14.6", "-0.35", "0.0001", "-0.0001", "275.35", "1234567.8901", "-98765.4321",
                             "999999999.9999", "1000000000.0001", "-999999999.9999", "0.1", "0.7", "2.675"}) {
        // The double nearest the text may lie just below or above it, as with "2.675"; fromDouble
        // must still land on the raw value the text itself gives.
        EXPECT_EQ(Currency::fromDouble(std::stod(text)).raw(), Currency::parse(text).raw()) << text;
    }
    for (int cents = -100000; cents <= 100000; cents += 7) {
        // C++ remainders keep the dividend's sign, hence abs: cents -105 gives "-1" + "." + "05",
        // that is "-1.05".
        const std::string text = std::to_string(cents / 100) + "." + (std::abs(cents % 100) < 10 ? "0" : "")
                                 + std::to_string(std::abs(cents % 100));
        // For -99 to -1 cents the whole part is 0 and loses its sign, so it is added back: -5
        // gives "0.05" and then "-0.05".
        const std::string signedText = cents < 0 && cents > -100 ? "-" + text : text;
        EXPECT_EQ(Currency::fromDouble(cents / 100.0).raw(), Currency::parse(signedText).raw()) << signedText;
    }
}

TEST(Currency, FromDoubleRoundsAnyValueAsItsDecimalTextReads)
{
    // Values with more than four decimals (text widths, quotients), near a
    // half of the fourth decimal and far from it, up to the 10^9 bound.
    // What the decimal text says, or the nearest whole scaled value where
    // the text has an exponent.
    const auto asText = [](double value) {
        try {
            return Currency::parse(zelsap::doubleToText(value)).raw();
        } catch (const zelsap::RuntimeError&) {
            return static_cast<std::int64_t>(std::llround(value * 1e4));
        }
    };
    // A fixed seed and the xorshift shifts 13, 7 and 17 make every run test the same 200000
    // values.
    std::uint64_t x = 88172645463325252u;
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The magnitude ranges from 10^-3 to 10^9 as x % 13 runs from 0 to 12.
        const double magnitude = std::pow(10.0, static_cast<double>(x % 13) - 3);
        // x >> 11 keeps 53 bits, and dividing by 2^53 gives a fraction in [0, 1) before scaling.
        double value = static_cast<double>(x >> 11) / 9007199254740992.0 * magnitude;
        if (i % 3 == 0) // a half of the fourth decimal, give or take a little
            value = (std::floor(value * 1e4) + 0.5 + (static_cast<double>(x % 2001) - 1000) * 1e-5) / 1e4;
        if (i % 2)
            value = -value;
        EXPECT_EQ(Currency::fromDouble(value).raw(), asText(value))
            << zelsap::doubleToText(value, 17);
    }
}

TEST(Currency, RoundsToCentsAtTheHalfCentBothWays)
{
    struct Case { const char* in; const char* out; };
    for (const Case c : {Case{"0.005", "0.0100"}, Case{"0.0049", "0.0000"}, Case{"-0.005", "-0.0100"},
                         Case{"-0.0049", "0.0000"}, Case{"70.125", "70.1300"}, Case{"-70.125", "-70.1300"}}) {
        // Cents round half away from zero on both sides, and -0.0049 comes out as "0.0000" without
        // a sign.
        EXPECT_EQ(Currency::parse(c.in).roundedToCents().toPlainText(), c.out) << c.in;
    }
}

TEST(Currency, ArithmeticIsExactAndOverflowRaisesError6)
{
    // Sums and products hold no binary error: 0.1 + 0.2 is exactly 0.3000.
    EXPECT_EQ((Currency::parse("0.1") + Currency::parse("0.2")).toPlainText(), "0.3000");
    EXPECT_EQ((Currency::parse("350") * Currency::parse("0.2")).toPlainText(), "70.0000");
    EXPECT_EQ((Currency::parse("1376.03") / Currency::parse("13.7603")).toPlainText(), "100.0000");
    // A quotient keeps four decimals rounded to nearest: 100 / 3 gives 33.3333 and 2 / 3 below
    // gives 0.6667.
    EXPECT_EQ((Currency::parse("100") / 3).toPlainText(), "33.3333");
    // The largest raw value plus 1 must raise error 6 instead of wrapping around.
    const Currency huge = Currency::fromRaw(INT64_MAX);
    try {
        (void)(huge + Currency::parse("1"));
        FAIL() << "no overflow";
    } catch (const zelsap::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(Currency, ParsesPlainTextAndRejectsAnythingElse)
{
    struct Case { const char* in; const char* out; };
    // Text beyond four decimals is rounded, and the lowest raw value is accepted as text.
    for (const Case c : {Case{"1234.5", "1234.5000"}, Case{"-0.01", "-0.0100"}, Case{"+7", "7.0000"},
                         Case{".5", "0.5000"}, Case{"1.23456", "1.2346"}, Case{"1.23454", "1.2345"},
                         Case{"-922337203685477.5808", "-922337203685477.5808"}})
        EXPECT_EQ(Currency::parse(c.in).toPlainText(), c.out) << c.in;
    // Blanks, a comma, a second point, a bare exponent and an exponent out of range are all
    // rejected with error 13.
    for (const char* bad : {"", "-", "1,5", "1.2.3", "12 ", "abc", "1e", "1e+", "e5", "1e99999"}) {
        try {
            (void)Currency::parse(bad);
            FAIL() << "accepted '" << bad << "'";
        } catch (const zelsap::RuntimeError& e) {
            EXPECT_EQ(e.number(), 13) << bad;
        }
    }
    // This whole number is one above the largest value that fits, so it must throw.
    EXPECT_THROW((void)Currency::parse("922337203685478"), zelsap::RuntimeError);
    EXPECT_THROW((void)Currency::parse("1e300"), zelsap::RuntimeError);
    // Exponents in range are read: 1.5e-3 is 0.0015.
    EXPECT_EQ(Currency::parse("1.5e-3").toPlainText(), "0.0015");
}

TEST(Currency, DivisionByZeroAndNonFiniteValuesAreErrors)
{
    // Division by a zero Currency or by a zero integer gives error 11.
    EXPECT_EQ(errorOf([] { (void)(Currency::parse("1") / Currency()); }), 11);
    EXPECT_EQ(errorOf([] { (void)(Currency::parse("1") / std::int64_t{0}); }), 11);
    EXPECT_EQ(errorOf([] { (void)Currency::fromDouble(1.0 / 0.0); }), 6);
    // 1e15 scaled by 10^4 exceeds the 64-bit range, so it gives error 6 like infinity.
    EXPECT_EQ(errorOf([] { (void)Currency::fromDouble(1e15); }), 6);
    // The lowest raw value has no positive counterpart, so negating it overflows.
    EXPECT_EQ(errorOf([] { (void)(-Currency::fromRaw(INT64_MIN)); }), 6);
    EXPECT_EQ((Currency::parse("-100") / 3).toPlainText(), "-33.3333");
    EXPECT_EQ((Currency::parse("2") / 3).toPlainText(), "0.6667");
    // 0.50005 rounds half away from zero to 0.5001.
    EXPECT_EQ((Currency::parse("1.0001") * Currency::parse("0.5")).toPlainText(), "0.5001");
}

} // namespace zelsap::test
