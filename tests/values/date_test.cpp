/*
 * Checks the date type: building dates from year, month and day with rollover, the serial count
 * behind them, the limits of the date range, strict ISO parsing, month arithmetic and the month
 * counts used for charges. Results outside the range show up either as a RuntimeError or, read
 * through errorOf, as the Overflow code. Unreadable text gives an empty optional or TypeMismatch
 * instead.
 */
#include "values/date.h"
#include "values/regional_settings.h"
#include "values/runtime_error.h"
#include "values/variant.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace zelsap::test {

TEST(Date, SerialCountsFromTheSystemsEpochAndRollsOver)
{
    // Serial 0 falls on 30 Dec 1899, and 2024-01-01 is 45292 days later.
    EXPECT_EQ(Date::serial(1899, 12, 30).serialNumber(), 0);
    EXPECT_EQ(Date::serial(2024, 1, 1).serialNumber(), 45292);
    struct Case { int y, m, d; const char* iso; };
    // Day 0 is the last day of the month before and month 0 is December of the year before. So
    // (2024, 3, 0) lands on the leap day, and (2024, 1, -1) steps two days back from 1 Jan to 30
    // Dec 2023.
    for (const Case c : {Case{2024, 3, 0, "2024-02-29"}, Case{2023, 3, 0, "2023-02-28"},
                         Case{2024, 13, 0, "2024-12-31"}, Case{2024, 13, 1, "2025-01-01"},
                         Case{2024, 0, 1, "2023-12-01"}, Case{2024, -1, 15, "2023-11-15"},
                         Case{2024, 1, 32, "2024-02-01"}, Case{2024, 1, -1, "2023-12-30"}})
        EXPECT_EQ(Date::serial(c.y, c.m, c.d).toIso(), c.iso) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_THROW(Date::serial(10000, 1, 1), zelsap::RuntimeError);
}

// Every date lies in 1.1.100 .. 31.12.9999, however its day rolls over.
TEST(Date, DaysRollingBeyondTheDateRangeOverflow)
{
    using zelsap::test::errorOf;
    using zelsap::vb_error::Overflow;
    EXPECT_EQ(Date::serial(9999, 12, 31).toIso(), "9999-12-31");
    EXPECT_EQ(Date::serial(100, 1, 1).toIso(), "0100-01-01");
    EXPECT_EQ(errorOf([] { Date::serial(9999, 12, 32); }), Overflow);
    EXPECT_EQ(errorOf([] { Date::serial(100, 1, 0); }), Overflow);
    // Extreme arguments must not wrap around into a valid date; they overflow like any other
    // result outside the range.
    EXPECT_EQ(errorOf([] { Date::serial(2024, 1, INT32_MAX); }), Overflow);
    EXPECT_EQ(errorOf([] { Date::serial(2024, INT32_MIN, INT32_MIN); }), Overflow);
    // A serial far outside the range gives an empty optional rather than an error. 45352.75 keeps
    // only its whole days, 45292 + 31 + 29, which is 1 Mar 2024.
    EXPECT_FALSE(Date::fromSerialNumber(4.14e204).has_value());
    EXPECT_EQ(Date::fromSerialNumber(45352.75)->toIso(), "2024-03-01");
    // A typed day beyond the month is no date, not an overflow.
    EXPECT_FALSE(zelsap::RegionalSettings::austrian().parseShortDate("33.12.9999").has_value());
    EXPECT_EQ(errorOf([] { zelsap::Variant("33.12.9999").asDate(); }), zelsap::vb_error::TypeMismatch);
}

TEST(Date, IsoTextIsCheckedStrictly)
{
    EXPECT_EQ(Date::fromIso("2024-02-29")->toIso(), "2024-02-29");
    // Each text here is refused: an impossible leap day, month 13, a month without its leading
    // zero, a blank or a sign in the month, a year before 100, empty text and the dotted form.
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
    // between counts the month boundaries crossed and covered counts every month touched, so 31
    // Jan to 1 Feb gives 1 and 2.
    struct Case { Date from, to; int between; int covered; };
    const Case cases[] = {
        {Date::serial(2024, 2, 15), Date::serial(2024, 2, 29), 0, 1},
        {Date::serial(2024, 1, 1), Date::serial(2024, 3, 31), 2, 3},
        {Date::serial(2024, 1, 31), Date::serial(2024, 2, 1), 1, 2},
        {Date::serial(2023, 11, 15), Date::serial(2024, 2, 28), 3, 4},
        {Date::serial(2024, 1, 1), Date::serial(2024, 12, 31), 11, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelsap::monthsBetween(c.from, c.to), c.between) << c.from.toIso() << " " << c.to.toIso();
        EXPECT_EQ(zelsap::coveredMonths(c.from, c.to), c.covered) << c.from.toIso() << " " << c.to.toIso();
    }
    // Spanning the whole date range is refused with a RuntimeError.
    EXPECT_THROW(zelsap::coveredMonths(Date::serial(100, 1, 1), Date::serial(9999, 12, 31)), zelsap::RuntimeError);
}

} // namespace zelsap::test
