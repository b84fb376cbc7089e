/*
 * Checks jetDateParts and isoText on Jet day numbers. Day 0 is 1899-12-30 and the fraction is the
 * time of day; for -1.25 the day is 1899-12-29 and 0.25 still counts forward to 06:00. Values
 * round to the second, so 1.9999999 becomes the next midnight. Numbers outside 0100-01-01 to
 * 9999-12-31, as well as NaN and infinity, give no parts.
 */
#include "import/jet_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelsap::test {
namespace {

TEST(JetDate, RawNumbersAsIsoTexts)
{
    const struct {
        double raw;
        const char* iso;
    } cases[] = {
        {0, "1899-12-30"},
        {2.5, "1900-01-01 12:00:00"},
        {-1.25, "1899-12-29 06:00:00"}, // before 1899 the fraction still counts from midnight
        {-0.5, "1899-12-30 12:00:00"},
        {45000 + 13.0 / 24 + 5.0 / 1440 + 7.0 / 86400, "2023-03-15 13:05:07"},
        {-657434, "0100-01-01"},
        {2958465, "9999-12-31"},
        {2958465 + 86399.0 / 86400, "9999-12-31 23:59:59"},
        {1.9999999, "1900-01-01"},    // rounds to the next midnight
        {-1.9999999, "1899-12-30"},   // likewise on the other side of day 0
    };
    for (const auto& c : cases) {
        const auto parts = jetDateParts(c.raw);
        ASSERT_TRUE(parts) << c.raw;
        EXPECT_EQ(isoText(*parts), c.iso) << c.raw;
    }
}

TEST(JetDate, NumbersThatAreNoDate)
{
    for (const double raw : {-657435.0, 2958466.0, 2958465.9999999, 1e300, -1e300,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(jetDateParts(raw)) << raw;
}

} // namespace
} // namespace zelsap::test
