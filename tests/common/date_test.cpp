/*
 * Checks Date. serialNumber counts days with 1899-12-30 as day 0, so 2024-01-01 is day 45292.
 * serial takes months and days out of range and rolls them into neighbouring months and years.
 * fromIso accepts only strict YYYY-MM-DD text, addMonths cuts to the month end, and monthsBetween
 * and coveredMonths count calendar months.
 */
#include "common/date.h"
#include "common/runtime_error.h"

#include <gtest/gtest.h>

using zelsap::Date;

TEST(Date, SerialCountsFromTheSystemsEpochAndRollsOver)
{
    EXPECT_EQ(Date::serial(1899, 12, 30).serialNumber(), 0);
    EXPECT_EQ(Date::serial(2024, 1, 1).serialNumber(), 45292);
    struct Case { int y, m, d; const char* iso; };
    // Day 0 is the last day of the month before, month 13 is January of the next year, month 0 is
    // December of the year before, and day -1 of January 2024 is 2023-12-30.
    for (const Case c : {Case{2024, 3, 0, "2024-02-29"}, Case{2023, 3, 0, "2023-02-28"},
                         Case{2024, 13, 0, "2024-12-31"}, Case{2024, 13, 1, "2025-01-01"},
                         Case{2024, 0, 1, "2023-12-01"}, Case{2024, -1, 15, "2023-11-15"},
                         Case{2024, 1, 32, "2024-02-01"}, Case{2024, 1, -1, "2023-12-30"}})
        EXPECT_EQ(Date::serial(c.y, c.m, c.d).toIso(), c.iso) << c.y << "/" << c.m << "/" << c.d;
    // Year 10000 is out of range and throws.
    EXPECT_THROW(Date::serial(10000, 1, 1), zelsap::RuntimeError);
}

TEST(Date, IsoTextIsCheckedStrictly)
{
    EXPECT_EQ(Date::fromIso("2024-02-29")->toIso(), "2024-02-29");
    // Rejected: a leap day outside a leap year, month 13, a one-digit month, a space or plus in a
    // field, year 0024, empty text and dotted text.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "2024- 1-01", "2024-+1-01", "0024-01-01", "", "01.01.2024"})
        EXPECT_FALSE(Date::fromIso(bad).has_value()) << bad;
}

TEST(Date, AddMonthsCutsToTheMonthEnd)
{
    EXPECT_EQ(Date::serial(2024, 1, 31).addMonths(1).toIso(), "2024-02-29");
    EXPECT_EQ(Date::serial(2023, 1, 31).addMonths(1).toIso(), "2023-02-28");
    EXPECT_EQ(Date::serial(2024, 3, 31).addMonths(-1).toIso(), "2024-02-29");
    EXPECT_EQ(Date::serial(2024, 11, 15).addMonths(3).toIso(), "2025-02-15");
}

TEST(Date, MonthsCoveredByACharge)
{
    struct Case { Date from, to; int between; int covered; };
    const Case cases[] = {
        {Date::serial(2024, 2, 15), Date::serial(2024, 2, 29), 0, 1},
        {Date::serial(2024, 1, 1), Date::serial(2024, 3, 31), 2, 3},
        {Date::serial(2024, 1, 31), Date::serial(2024, 2, 1), 1, 2},
        {Date::serial(2023, 11, 15), Date::serial(2024, 2, 28), 3, 4},
        {Date::serial(2024, 1, 1), Date::serial(2024, 12, 31), 11, 12},
    };
    // In every case covered is between plus one, and 2024-01-31 to 2024-02-01 counts as two
    // covered months though the dates are only a day apart.
    for (const Case& c : cases) {
        EXPECT_EQ(zelsap::monthsBetween(c.from, c.to), c.between) << c.from.toIso() << " " << c.to.toIso();
        EXPECT_EQ(zelsap::coveredMonths(c.from, c.to), c.covered) << c.from.toIso() << " " << c.to.toIso();
    }
    // A span from year 100 to 9999 throws.
    EXPECT_THROW(zelsap::coveredMonths(Date::serial(100, 1, 1), Date::serial(9999, 12, 31)), zelsap::RuntimeError);
}
