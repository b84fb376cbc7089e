/*
 * Checks Format for amounts, whole numbers, dates and Variants against the patterns in use. The
 * default settings put a dot between thousands and a comma before decimals, and explicit
 * RegionalSettings or a RegionalSettingsScope change those separators and the short date pattern.
 * A value that does not suit its pattern fails with TypeMismatch, and a pattern outside the
 * supported set fails with InvalidProcedureCall.
 */
#include "values/format.h"
#include "values/runtime_error.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace zelsap::test {

TEST(Format, AmountPatterns)
{
    struct Case { const char* amount; const char* pattern; const char* expected; };
    // Half a cent rounds away from zero, so 0.005 gives 0,01 and 999.995 carries to 1.000,00, but
    // -0.0049 rounds to zero and loses its minus sign. With #,##.00 a zero integer part prints
    // nothing. Zero padding only widens, so an eleven-digit amount keeps all its digits.
    const Case cases[] = {
        {"1234567.8912", "#,##0.00", "1.234.567,89"},
        {"0", "#,##0.00", "0,00"},
        {"-1234.5", "#,##0.00", "-1.234,50"},
        {"0.005", "#,##0.00", "0,01"},
        {"-0.005", "#,##0.00", "-0,01"},
        {"-0.0049", "#,##0.00", "0,00"},
        {"999.995", "#,##0.00", "1.000,00"},
        {"922337203685477.5807", "#,##0.00", "922.337.203.685.477,58"},
        {"-922337203685477.5808", "#,##0.00", "-922.337.203.685.477,58"},
        {"0.5", "#,##.00", ",50"},
        {"0", "#,##.00", ",00"},
        {"-0.5", "#,##.00", "-,50"},
        {"1234.567", "#,##.00", "1.234,57"},
        {"1234567.8912", "0000000000.00", "0001234567,89"},
        {"0", "0000000000.00", "0000000000,00"},
        {"-12.345", "0000000000.00", "-0000000012,35"},
        {"12345678901.23", "0000000000.00", "12345678901,23"},
        {"12.5", "0000", "0013"},
        {"-12.5", "0000", "-0013"},
        {"0.4", "000", "000"},
        {"7", "00", "07"},
        {"7", "#00", "07"},
        {"123", "#00", "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(Currency::parse(c.amount), c.pattern), c.expected) << c.amount << " " << c.pattern;
}

TEST(Format, WholeNumberPatterns)
{
    struct Case { long long number; const char* pattern; const char* expected; };
    // INT64_MIN must print its full magnitude, although that magnitude has no positive counterpart
    // in 64 bits.
    const Case cases[] = {
        {105, "0000", "0105"},
        {0, "0000", "0000"},
        {12, "000", "012"},
        {-3, "00", "-03"},
        {12345, "00", "12345"},
        {5, "#00", "05"},
        {1234567, "#,##0.00", "1.234.567,00"},
        {0, "#,##.00", ",00"},
        {40000, "#,##0", "40.000"},
        {0, "#,##0", "0"},
        {INT64_MIN, "0000", "-9223372036854775808"},
        {INT64_MAX, "#,##0.00", "9.223.372.036.854.775.807,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.number, c.pattern), c.expected) << c.number << " " << c.pattern;
}

TEST(Format, DatePatterns)
{
    const Date d = Date::serial(2024, 3, 7);
    struct Case { const char* pattern; const char* expected; };
    // Day, month and year tokens are read in either case, and yy keeps the last two digits of the
    // year, so 2000 prints as 00.
    for (const Case c : {Case{"mm.yyyy", "03.2024"}, Case{"mm.yy", "03.24"}, Case{"dd", "07"},
                         Case{"DD", "07"}, Case{"yyyy", "2024"}, Case{"YYYY", "2024"},
                         Case{"yy", "24"}, Case{"YY", "24"}, Case{"dd.mm.yyyy", "07.03.2024"}})
        EXPECT_EQ(Format(d, c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(Format(Date::serial(2000, 12, 31), "dd.mm.yy"), "31.12.00");
    EXPECT_EQ(Format(Date::serial(1999, 1, 1), "mm.yyyy"), "01.1999");
    // Without a pattern the date follows the short date pattern of the current settings.
    EXPECT_EQ(Format(Date::serial(2024, 3, 7)), "07.03.2024");
}

TEST(Format, FollowsTheRegionalSettings)
{
    RegionalSettings english;
    english.decimalSeparator = ".";
    english.thousandsSeparator = ",";
    english.shortDatePattern = "M/d/yyyy";
    EXPECT_EQ(Format(Currency::parse("1234567.891"), "#,##0.00", english), "1,234,567.89");
    EXPECT_EQ(Format(Currency::parse("1234567.891"), "0000000000.00", english), "0001234567.89");
    EXPECT_EQ(Format(Date::serial(2024, 3, 7), english), "3/7/2024");

    // Within the scope, calls without explicit settings use the English separators too.
    RegionalSettingsScope scope(english);
    EXPECT_EQ(Format(Currency::parse("0.5"), "#,##.00"), ".50");
}

TEST(Format, VariantDispatchesOnItsKind)
{
    EXPECT_EQ(Format(Variant(Date::serial(2023, 11, 30)), "mm.yyyy"), "11.2023");
    EXPECT_EQ(Format(Variant(Currency::parse("350")), "#,##0.00"), "350,00");
    EXPECT_EQ(Format(Variant(2.345), "#,##0.00"), "2,35");
    EXPECT_EQ(Format(Variant(std::int16_t{12}), "0000"), "0012");
    EXPECT_EQ(Format(Variant(std::int32_t{105}), "0000"), "0105");
    // Text is read as a number or as a date to suit the pattern, and an empty or null Variant
    // formats to empty text.
    EXPECT_EQ(Format(Variant("12"), "000"), "012");
    EXPECT_EQ(Format(Variant("01.02.2024"), "mm.yy"), "02.24");
    EXPECT_EQ(Format(Variant(), "0000"), "");
    EXPECT_EQ(Format(Variant::null(), "mm.yyyy"), "");
}

TEST(Format, PatternThatDoesNotFitFails)
{
    EXPECT_EQ(errorOf([] { Format(Currency::parse("1"), "mm.yyyy"); }), vb_error::TypeMismatch);
    EXPECT_EQ(errorOf([] { Format(Date::serial(2024, 1, 1), "0000"); }), vb_error::TypeMismatch);
    EXPECT_EQ(errorOf([] { Format(Variant("abc"), "0000"); }), vb_error::TypeMismatch);
    // A pattern with one decimal place or with time tokens is not among the supported ones.
    EXPECT_EQ(errorOf([] { Format(Currency::parse("1"), "0.0"); }), vb_error::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Format(Date::serial(2024, 1, 1), "hh:nn"); }), vb_error::InvalidProcedureCall);
}

} // namespace zelsap::test
