/*
 * Checks Currency, a fixed-point amount with four decimal places, as 350.0 becoming raw 3500000
 * shows. fromDouble and roundedToCents round halves away from zero for both signs, so 1.23455
 * gives 12346 and -70.125 gives -70.13. Arithmetic on parsed values comes out exact.
 */
#include "common/currency.h"
#include "common/runtime_error.h"

#include <gtest/gtest.h>

using zelsap::Currency;

TEST(Currency, FromDoubleRoundsHalvesAwayFromZero)
{
    struct Case { double in; std::int64_t raw; };
    for (const Case c : {Case{0.00005, 1}, Case{-0.00005, -1}, Case{1.23454, 12345},
                         Case{1.23455, 12346}, Case{-1.23455, -12346}, Case{350.0, 3500000}}) {
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
    }
}

TEST(Currency, RoundsToCentsAtTheHalfCentBothWays)
{
    struct Case { const char* in; const char* out; };
    for (const Case c : {Case{"0.005", "0.0100"}, Case{"0.0049", "0.0000"}, Case{"-0.005", "-0.0100"},
                         Case{"-0.0049", "0.0000"}, Case{"70.125", "70.1300"}, Case{"-70.125", "-70.1300"}}) {
        EXPECT_EQ(Currency::parse(c.in).roundedToCents().toPlainText(), c.out) << c.in;
    }
}

TEST(Currency, ArithmeticIsExactAndOverflowRaisesError6)
{
    EXPECT_EQ((Currency::parse("0.1") + Currency::parse("0.2")).toPlainText(), "0.3000");
    EXPECT_EQ((Currency::parse("350") * Currency::parse("0.2")).toPlainText(), "70.0000");
    EXPECT_EQ((Currency::parse("1376.03") / Currency::parse("13.7603")).toPlainText(), "100.0000");
    EXPECT_EQ((Currency::parse("100") / 3).toPlainText(), "33.3333");
    // fromRaw sets the scaled integer directly, so INT64_MAX is the largest amount and adding 1
    // must raise RuntimeError with number 6.
    const Currency huge = Currency::fromRaw(INT64_MAX);
    try {
        (void)(huge + Currency::parse("1"));
        FAIL() << "no overflow";
    } catch (const zelsap::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}
