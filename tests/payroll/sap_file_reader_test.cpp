/*
 * Checks that parseSapLine accepts a line as a record only when it opens with one of the recorded
 * key dates, and that records summed in RecordSums and passed to sapDifference give the right new,
 * gone and changed rows and totals. Each parse case supplies a line, its key dates and the decimal
 * separator. The difference tests build two sorted RecordSums and render them with differenceText,
 * so the table must not depend on the order of records in a file.
 */
#include "payroll/sap_file_reader.h"
#include "payroll/sap_difference.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

Currency eur(const char* text) { return Currency::parse(text); }

// One parse case: the raw line, the key dates it may carry, and the fields expected back; in these
// cases a final digit of 1 gives active and 0 gives passive.
struct Case {
    const char* line;
    std::vector<Date> keyDates;
    const char* persnr; // nullptr: no record
    const char* amount;
    const char* lohncode;
    bool active;
};

TEST(ReadSapLine, SplitsRecordsByTheRecordedStatusDates)
{
    const Date march05 = Date::serial(2005, 3, 31);
    const Date nov05 = Date::serial(2005, 11, 30);
    const Date feb05 = Date::serial(2005, 2, 28);
    const Date feb10 = Date::serial(2010, 2, 28);
    // A line opens with a key date as day, month counted from zero and two-digit year, so 31 March
    // 2005 gives "31205". Then come the personnel number, the signed ten-digit amount with two
    // decimals, the wage code and a status digit. The rejected lines show an unrecorded date, a
    // point instead of the separator, status 2, no personnel number, and an empty line.
    const Case cases[] = {
        {"312054711" "0000000350,00" "0815" "1", {march05}, "4711", "350.00", "0815", true},
        // a credit: minus sign before the ten digits
        {"31205" "4711" "-0000000020,50" "0815" "0", {march05}, "4711", "-20.50", "0815", false},
        // a personnel number ending in digits runs into the amount
        {"31205" "A-17" "0001234567,89" "LA7" "1", {march05}, "A-17", "1234567.89", "LA7", true},
        // deduction month 10 next to 1: "3010" + "05" against "28" + "1" + "05"
        {"301005" "55" "0000000001,00" "0001" "1", {nov05, feb05}, "55", "1.00", "0001", true},
        {"28105" "55" "0000000001,00" "0001" "1", {nov05, feb05}, "55", "1.00", "0001", true},
        // "28" "1" "10", not month 11 of a year "0x": the recorded date decides
        {"28110" "99" "0000000001,00" "0001" "1", {feb10}, "99", "1.00", "0001", true},
        {"31205" "4711" "0000000350,00" "0815" "1", {feb10}, nullptr, nullptr, nullptr, false},
        {"31205" "4711" "0000000350.00" "0815" "1", {march05}, nullptr, nullptr, nullptr, false},
        {"31205" "4711" "0000000350,00" "0815" "2", {march05}, nullptr, nullptr, nullptr, false},
        {"31205" "0000000350,00" "0815" "1", {march05}, nullptr, nullptr, nullptr, false},
        {"", {march05}, nullptr, nullptr, nullptr, false},
    };
    for (const Case& f : cases) {
        SCOPED_TRACE(f.line);
        // The "," argument is the decimal separator the amount must use.
        const auto satz = parseSapLine(f.line, f.keyDates, ",");
        ASSERT_EQ(satz.has_value(), f.persnr != nullptr);
        if (!satz)
            continue;
        EXPECT_EQ(satz->persnr, f.persnr);
        EXPECT_EQ(satz->amount, eur(f.amount));
        EXPECT_EQ(satz->lohncode, f.lohncode);
        EXPECT_EQ(satz->active, f.active);
    }
}

TEST(ReadSapLine, ReadsWindows1252AsUtf8)
{
    // A single non-ASCII byte in the personnel number comes back in its two-byte UTF-8 form.
    const auto satz = parseSapLine("31205" "M\xFC" "0000000001,00" "0001" "1", {Date::serial(2005, 3, 31)}, ",");
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->persnr, "M\xC3\xBC");
}

ParsedRecord satz(const char* persnr, const char* lohncode, const char* amount)
{
    return {persnr, eur(amount), lohncode, true};
}

// Records in the order of their files, summed as a file read gives them;
// two keys a part, as a large file's sums are held.
SapDifference sapDifference(const std::vector<ParsedRecord>& alt, const std::vector<ParsedRecord>& fresh)
{
    const auto totals = [](const std::vector<ParsedRecord>& records) {
        RecordSums s(2);
        for (const ParsedRecord& r : records)
            s.add(r.persnr, r.lohncode, r.amount);
        // In key order a shorter personnel number comes first, so "999" is ahead of "4711".
        s.sortByKey();
        return s;
    };
    return zelsap::sapDifference(totals(alt), totals(fresh));
}

TEST(SapDifference, NewGoneAndChangedPerPersonnelNumberAndWageCode)
{
    const std::vector<ParsedRecord> alt = {
        satz("4711", "0815", "350.00"), satz("4711", "0816", "10.00"), satz("4712", "0815", "100.00"),
        satz("4713", "0815", "60.00"), satz("4713", "0815", "40.00"),
    };
    const std::vector<ParsedRecord> fresh = {
        satz("4711", "0815", "360.00"), satz("4712", "0815", "100.00"), satz("4713", "0815", "100.00"),
        satz("999", "0815", "5.00"),
    };
    // 4711/0815 rises by 10, 4711/0816 is only old and 999 only new; 4712 matches and 4713 sums to
    // 100 on both sides (60 plus 40), so neither is listed.
    const SapDifference d = sapDifference(alt, fresh);
    ASSERT_EQ(d.lines.size(), 3u);
    EXPECT_EQ(d.lines[0].persnr, "999");
    EXPECT_EQ(d.lines[0].art, DifferenceRow::Art::Fresh);
    EXPECT_EQ(d.lines[1].art, DifferenceRow::Art::Changed);
    EXPECT_EQ(d.lines[1].difference(), eur("10.00"));
    EXPECT_EQ(d.lines[2].art, DifferenceRow::Art::Away);
    EXPECT_EQ(d.lines[2].lohncode, "0816");
    EXPECT_EQ(d.altSum, eur("560.00"));
    EXPECT_EQ(d.freshSum, eur("565.00"));

    const std::vector<std::string> expected = {
        "          Personalnr  Lohnart     alt     neu  Differenz",
        "neu       999         0815               5,00       5,00",
        "geändert  4711        0815     350,00  360,00      10,00",
        "weg       4711        0816      10,00             -10,00",
        "Gesamt                         560,00  565,00       5,00",
    };
    EXPECT_EQ(differenceText(d), expected);

    // The same records in another order, one key's records apart: the same table.
    const std::vector<ParsedRecord> altShuffled = {alt[3], alt[1], alt[4], alt[2], alt[0]};
    const std::vector<ParsedRecord> freshShuffled = {fresh[3], fresh[2], fresh[0], fresh[1]};
    EXPECT_EQ(differenceText(sapDifference(altShuffled, freshShuffled)), expected);
}

} // namespace
} // namespace zelsap::test
