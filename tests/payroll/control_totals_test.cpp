/*
 * Tests ControlTotals, which counts and sums payroll amounts per wage code and active/passive
 * flag, and the fixed-width text built from it. Lines come out ordered by code, with passive
 * before active for the same code. records and sum cover every amount added.
 */
#include "payroll/control_totals.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

Currency eur(const char* text) { return Currency::parse(text); }

TEST(ControlTotals, CountsAndSumsPerWageCodeAndFlagInCodeOrder)
{
    ControlTotals k;
    k.add("1000", true, eur("5.00"));
    k.add("0815", true, eur("350.00"));
    k.add("0815", false, eur("-20.50"));
    k.add("0815", true, eur("100.25"));
    k.add("0999", true, eur("1.00"));

    // The three 0815 amounts split into one passive line and one active line of two records:
    // 350.00 + 100.25 = 450.25. The overall sum is 5 + 350 - 20.50 + 100.25 + 1 = 435.75.
    const std::vector<ControlTotal> expected = {
        {"0815", false, 1, eur("-20.50")},
        {"0815", true, 2, eur("450.25")},
        {"0999", true, 1, eur("1.00")},
        {"1000", true, 1, eur("5.00")},
    };
    EXPECT_EQ(k.lines(), expected);
    EXPECT_EQ(k.records(), 5);
    EXPECT_EQ(k.sum(), eur("435.75"));
    // Five-digit codes come after four-digit ones, as their value says.
    k.add("10000", false, eur("1.00"));
    EXPECT_EQ(k.lines().back().lohncode, "10000");
}

TEST(ControlTotals, TextHasOneLinePerCodeAndATotal)
{
    ControlTotals k;
    k.add("0815", true, eur("1234.5"));
    k.add("0007", false, eur("-3"));
    const std::vector<std::string> expected = {
        "Lohnart  aktiv/passiv  Sätze     Summe",
        "0007     passiv            1     -3,00",
        "0815     aktiv             1  1.234,50",
        "Gesamt                     2  1.231,50",
    };
    EXPECT_EQ(controlTotalsText(k), expected);
}

} // namespace
} // namespace zelsap::test
