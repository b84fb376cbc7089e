/*
 * Checks the Variant conversions asText, asByte and asDate across its kinds, both with the default
 * German settings and under a RegionalSettingsScope. Each failing conversion is checked for its
 * error code: InvalidUseOfNull for null, TypeMismatch for unreadable text and arrays, and Overflow
 * for values beyond the target range.
 */
#include "values/regional_settings.h"
#include "values/runtime_error.h"
#include "values/variant.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace zelsap::test {

TEST(Variant, AsText)
{
    struct Case { Variant value; const char* text; };
    // Amounts lose their trailing zeros, decimals take a comma, booleans print as Wahr and Falsch,
    // and dates use the short date pattern.
    const Case cases[] = {
        {Variant(), ""},
        {Variant("C:\\Daten\\mand01.mdb"), "C:\\Daten\\mand01.mdb"},
        {Variant(Currency::parse("1234.5")), "1234,5"},
        {Variant(Currency::parse("-0.0001")), "-0,0001"},
        {Variant(Currency::parse("350")), "350"},
        {Variant(Currency::fromRaw(INT64_MAX)), "922337203685477,5807"},
        {Variant(2.25), "2,25"},
        {Variant(std::int16_t{-7}), "-7"},
        {Variant(std::uint8_t{255}), "255"},
        {Variant(true), "Wahr"},
        {Variant(false), "Falsch"},
        {Variant(Date::serial(2024, 3, 7)), "07.03.2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.asText(), c.text) << c.value.kindName();
    EXPECT_EQ(errorOf([] { Variant::null().asText(); }), vb_error::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { Variant(std::vector<std::int16_t>{1}).asText(); }), vb_error::TypeMismatch);
}

TEST(Variant, AsByteRoundsHalfToEvenAndChecksTheRange)
{
    struct Case { Variant value; int byte; };
    // Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4, for numbers and numeric text
    // alike, and an empty Variant reads as 0.
    const Case cases[] = {
        {Variant(), 0}, {Variant(2.5), 2}, {Variant(3.5), 4}, {Variant(254.5), 254},
        {Variant(Currency::parse("1.5")), 2}, {Variant("12"), 12}, {Variant("7,5"), 8},
        {Variant(std::int32_t{255}), 255}, {Variant(false), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.asByte(), c.byte) << c.value.kindName();
    struct Bad { Variant value; std::int32_t error; };
    // 255.5 rounds to 256 and so overflows. Empty text is a mismatch, although an empty Variant
    // reads as 0.
    const Bad bad[] = {
        {Variant(256.0), vb_error::Overflow}, {Variant(std::int16_t{-1}), vb_error::Overflow},
        {Variant(255.5), vb_error::Overflow}, {Variant(true), vb_error::Overflow},
        {Variant("abc"), vb_error::TypeMismatch}, {Variant(""), vb_error::TypeMismatch},
        {Variant::null(), vb_error::InvalidUseOfNull},
        {Variant(std::vector<std::int16_t>{1, 2}), vb_error::TypeMismatch},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(errorOf([&] { b.value.asByte(); }), b.error) << b.value.kindName();
}

TEST(Variant, AsDate)
{
    const Date march7 = Date::serial(2024, 3, 7);
    // A date, dotted text with or without leading zeros, ISO text and serials all give the same
    // date, and a fractional serial keeps only its whole days.
    for (const Variant& v : {Variant(march7), Variant("07.03.2024"), Variant("7.3.2024"), Variant("2024-03-07"),
                             Variant(std::int32_t{march7.serialNumber()}), Variant(45358.75)})
        EXPECT_EQ(v.asDate(), march7) << v.kindName();
    // Two-digit years up to 29 fall in the 2000s, and 30 and above fall in the 1900s.
    EXPECT_EQ(Variant("01.01.29").asDate(), Date::serial(2029, 1, 1));
    EXPECT_EQ(Variant("01.01.30").asDate(), Date::serial(1930, 1, 1));
    EXPECT_TRUE(Variant().asDate().isZero());

    for (const char* text : {"31.02.2024", "2024-02-30", "März 2024", "", "07.03.2024 extra"})
        EXPECT_EQ(errorOf([&] { Variant(text).asDate(); }), vb_error::TypeMismatch) << text;
    // Year 24 lies before the date range, so this text is no date.
    EXPECT_EQ(errorOf([] { Variant("01.01.0024").asDate(); }), vb_error::TypeMismatch);
    EXPECT_EQ(errorOf([] { Variant(1e300).asDate(); }), vb_error::Overflow);
    EXPECT_EQ(errorOf([] { Variant::null().asDate(); }), vb_error::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { Variant(std::vector<std::int16_t>{}).asDate(); }), vb_error::TypeMismatch);
}

TEST(Variant, FollowsTheRegionalDecimalSeparator)
{
    RegionalSettings english;
    english.decimalSeparator = ".";
    english.shortDatePattern = "M/d/yyyy";
    // The scope switches both the reading and the writing of decimals and dates to the English
    // settings.
    RegionalSettingsScope scope(english);
    EXPECT_EQ(Variant(2.25).asText(), "2.25");
    EXPECT_EQ(Variant("7.5").asByte(), 8);
    EXPECT_EQ(Variant("3/7/2024").asDate(), Date::serial(2024, 3, 7));
    EXPECT_EQ(Variant(Date::serial(2024, 3, 7)).asText(), "3/7/2024");
}

} // namespace zelsap::test
