/*
 * Tests SapRecordLine, which joins a record's status date, personnel number, amount, wage code and
 * active flag into one line with no separators. The first table traces each field's format. The
 * second encodes each line to Windows-1252 and parses it back with parseSapLine, the reader used
 * by the run comparison, passing the same status date and decimal separator. Each part repeats its
 * check with a point as the decimal separator from the regional settings.
 */
#include "export/sap_record.h"

#include "payroll/sap_file_reader.h"
#include "values/ansi_text.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// One row of the format table: the five fields in the order SapRecordLine takes them, and the
// whole line expected.
struct RecordCase {
    const char* name;
    Date status;
    Variant persnr;
    Currency amount;
    Variant lohncode;
    Variant aktpas;
    const char* expected;
};

TEST(SapRecordLine, FieldsFollowEachOtherInTheirOwnFormats)
{
    // The example line splits as day 31, month counted from zero (2 for March), two-digit year 05,
    // personnel number as stored, the amount with ten integer digits and two decimals (a minus in
    // front for credits), the wage code padded to four digits when numeric, and 1 or 0 for the
    // flag. Raw amounts have four decimals: -125000 is -12.50, and 12345678912 is 1234567.8912,
    // which rounds to 1234567,89.
    const RecordCase cases[] = {
        {"example line", Date::serial(2005, 3, 31), "4711", Currency::fromUnits(350), "815", 1,
         "312054711""0000000350,00""0815""1"},
        {"credit row gets a minus", Date::serial(2005, 3, 31), "4711", Currency::fromRaw(-125000), "815", 0,
         "312054711""-0000000012,50""0815""0"},
        {"november gives month 10", Date::serial(2024, 11, 30), "12", Currency::fromUnits(1), "7", 1,
         "30102412""0000000001,00""0007""1"},
        {"january gives month 0 of the same year", Date::serial(2005, 1, 31), "1", Currency::fromUnits(1), "1", 1,
         "310051""0000000001,00""0001""1"},
        {"four decimals round to cents", Date::serial(2005, 3, 1), "9", Currency::fromRaw(12345678912LL), "815", 1,
         "012059""0001234567,89""0815""1"},
        {"non-numeric wage code as stored", Date::serial(2005, 3, 31), "4711", Currency::fromUnits(5), "A12", 1,
         "312054711""0000000005,00""A12""1"},
        {"wage code stored as a number", Date::serial(2005, 3, 31), "4711", Currency::fromUnits(5), std::int32_t{815}, 1,
         "312054711""0000000005,00""0815""1"},
        {"personnel number as stored, blanks kept", Date::serial(2005, 3, 31), " 007", Currency::fromUnits(5), "815", 1,
         "31205 007""0000000005,00""0815""1"},
        {"passive when the flag is null", Date::serial(2005, 3, 31), "4711", Currency::fromUnits(5), "815", Variant::null(),
         "312054711""0000000005,00""0815""0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without settings the call writes a comma as decimal separator, as every row here
        // expects.
        EXPECT_EQ(SapRecordLine({c.status, c.persnr, c.amount, c.lohncode, c.aktpas}), c.expected);
    }
}

TEST(SapRecordLine, DecimalSeparatorComesFromTheRegionalSettings)
{
    RegionalSettings point;
    point.decimalSeparator = ".";
    point.thousandsSeparator = ",";
    // Only the decimal separator changes the line; the thousands separator set to comma does not
    // appear, since the amount is written without grouping.
    EXPECT_EQ(SapRecordLine({Date::serial(2005, 3, 31), "4711", Currency::fromUnits(1350), "815", 1}, point),
              "312054711""0000001350.00""0815""1");
}


// What the writer puts in a line the reader of the run comparison gets back:
// the record layout is the writer's, and the reader must follow it.
TEST(SapRecordLine, TheReaderGetsBackWhatTheWriterWrote)
{
    // Pairs a record with what parseSapLine must return: the wage code comes back as written (815
    // as 0815), not as stored.
    struct Fall {
        const char* name;
        SapRecord record;
        ParsedRecord expected;
    };
    const Date march = Date::serial(2005, 3, 31);
    // The personnel number is written at its own length and runs straight into the amount's
    // digits. So the long number of zeros and the umlaut, which becomes one byte in Windows-1252,
    // check that the reader still finds where one ends and the other begins.
    const Fall cases[] = {
        {"plain", {march, "4711", Currency::fromUnits(350), "815", 1}, {"4711", Currency::fromUnits(350), "0815", true}},
        {"credit", {march, "4711", Currency::fromRaw(-125000), "815", 0}, {"4711", Currency::fromRaw(-125000), "0815", false}},
        {"january: month 0", {Date::serial(2005, 1, 31), "1", Currency::fromUnits(1), "1", 1}, {"1", Currency::fromUnits(1), "0001", true}},
        {"november: month of two digits", {Date::serial(2024, 11, 30), "12", Currency::fromUnits(1), "7", 1}, {"12", Currency::fromUnits(1), "0007", true}},
        {"personnel number of many digits runs into the amount", {march, "0000000123", Currency::fromRaw(98765432100LL), "815", 1},
         {"0000000123", Currency::fromRaw(98765432100LL), "0815", true}},
        {"largest amount", {march, "9", Currency::parse("9999999999.99"), "815", 1}, {"9", Currency::parse("9999999999.99"), "0815", true}},
        {"zero", {march, "9", Currency(), "815", 1}, {"9", Currency(), "0815", true}},
        {"wage code of letters", {march, "4711", Currency::fromUnits(5), "A12", 1}, {"4711", Currency::fromUnits(5), "A12", true}},
        {"umlaut in the personnel number", {march, "Ö12", Currency::fromUnits(5), "815", Variant::null()}, {"Ö12", Currency::fromUnits(5), "0815", false}},
    };
    for (const Fall& fall : cases) {
        SCOPED_TRACE(fall.name);
        // The reader gets the file's bytes, so the line is encoded first, as the file writer
        // would.
        const std::string line = toWindows1252(SapRecordLine(fall.record));
        // A line the reader cannot split gives an empty result, and ASSERT_TRUE stops the case
        // there with the line shown.
        const auto read = parseSapLine(line, {fall.record.statusDate}, ",");
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->persnr, fall.expected.persnr);
        EXPECT_EQ(read->amount, fall.expected.amount);
        EXPECT_EQ(read->lohncode, fall.expected.lohncode);
        EXPECT_EQ(read->active, fall.expected.active);
    }

    RegionalSettings dot;
    dot.decimalSeparator = ".";
    dot.thousandsSeparator = ",";
    // This line holds only ASCII and is parsed without encoding, with the point passed to the
    // reader as separator.
    const auto read = parseSapLine(SapRecordLine({march, "4711", Currency::fromUnits(1350), "815", 1}, dot), {march}, ".");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->amount, Currency::fromUnits(1350));
}

} // namespace
} // namespace zelsap::test
