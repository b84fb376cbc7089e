#include "payroll/record_sums.h"
#include "payroll/sap_file_reader.h"

#include "values/runtime_error.h"
#include "support/error_of.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zelsap::test {
namespace {

Currency eur(const char* text) { return Currency::parse(text); }

struct Line {
    std::string persnr;
    std::string lohncode;
    Currency sum;
    friend bool operator==(const Line&, const Line&) = default;
};

std::vector<Line> lines(const RecordSums& s)
{
    std::vector<Line> out;
    RecordSums::Reader reader(s);
    while (const RecordSums::Sum* sum = reader.next())
        out.push_back({std::string(sum->persnr), std::string(sum->lohncode), sum->sum});
    return out;
}

// All in memory, and a few keys a part with the rest in the scratch file:
// parts whose keys overlap are merged, a key split over parts adds up.
class RecordSumsInParts : public ::testing::TestWithParam<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(KeysInMemory, RecordSumsInParts, ::testing::Values(RecordSums::KeysInMemory, 1, 3, 1000));

TEST_P(RecordSumsInParts, AddsScatteredRecordsOfAKeyIntoOneSumInKeyOrder)
{
    const std::string longText(20000, '7'); // sizes of more than one byte, a key longer than a read
    RecordSums s(GetParam());
    s.add("1000", "0815", eur("1.00"));
    s.add(longText, "0815", eur("0.25"));
    s.add("999", "0815", eur("2.00"));
    s.add("1000", "0816", eur("4.00"));
    s.add("1000", "0815", eur("-0.50"));
    // The same bytes split otherwise are another key.
    s.add("10000", "815", eur("8.00"));
    s.add("999", "0815", eur("16.00"));
    s.add(longText, "0815", eur("0.25"));
    s.sortByKey();
    const std::vector<Line> expected = {
        {"999", "0815", eur("18.00")},
        {"1000", "0815", eur("0.50")},
        {"1000", "0816", eur("4.00")},
        {"10000", "815", eur("8.00")},
        {longText, "0815", eur("0.50")},
    };
    EXPECT_EQ(lines(s), expected);
    EXPECT_EQ(s.total(), eur("31.00"));

    // Adding after sorting goes on summing into the same keys.
    s.add("1000", "0816", eur("1.00"));
    s.add("1", "0815", eur("1.00"));
    s.sortByKey();
    const std::vector<Line> after = lines(s);
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0], (Line{"1", "0815", eur("1.00")}));
    EXPECT_EQ(after[3], (Line{"1000", "0816", eur("5.00")}));
    EXPECT_EQ(lines(s), after) << "read twice";
}

TEST_P(RecordSumsInParts, KeepsEveryKeyOfALargeFile)
{
    // Enough keys that the lookup grows several times, each added twice
    // with the second record far from the first.
    constexpr int Keys = 5000;
    RecordSums s(GetParam());
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < Keys; ++i)
            s.add(std::to_string(i / 8), "70" + std::to_string(i % 8), Currency::fromUnits(i));
    s.sortByKey();
    const std::vector<Line> read = lines(s);
    ASSERT_EQ(read.size(), static_cast<std::size_t>(Keys));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int no = std::stoi(read[i].persnr) * 8 + (read[i].lohncode.back() - '0');
        ASSERT_EQ(no, static_cast<int>(i));
        ASSERT_EQ(read[i].sum, Currency::fromUnits(2 * no));
    }
}

TEST(RecordSums, AnOverflowWhileAddingFailsTheTotal)
{
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const auto fails = [](const RecordSums& s) {
        return test::errorOf([&] { s.total(); }) == vb_error::Overflow;
    };
    RecordSums twoKeys; // only the total runs over
    twoKeys.add("1", "0815", max);
    twoKeys.add("2", "0815", eur("1.00"));
    twoKeys.add("2", "0815", -max);
    EXPECT_TRUE(fails(twoKeys));

    RecordSums oneKey; // only the sum of one key runs over
    oneKey.add("1", "0815", max);
    oneKey.add("2", "0815", eur("-1.00"));
    oneKey.add("1", "0815", eur("1.00"));
    EXPECT_TRUE(fails(oneKey));

    RecordSums inRange;
    inRange.add("1", "0815", max);
    inRange.add("1", "0815", -max);
    EXPECT_FALSE(fails(inRange));

    RecordSums splitIn(1); // the sum of one key runs over where its parts meet
    splitIn.add("1", "0815", max);
    splitIn.add("2", "0815", eur("-1.00"));
    splitIn.add("1", "0815", eur("1.00"));
    splitIn.sortByKey();
    EXPECT_EQ(test::errorOf([&] { lines(splitIn); }), vb_error::Overflow);
}

TEST(RecordSums, ReadsAFileIntoSumsAndUnreadableLineNumbers)
{
    const std::string path = (test::freshFolder("payroll/record_sums") / "wsasap.txt").string();
    test::writeFile(path, "312054711" "0000000350,00" "0815" "1\r\n"
                          "312054712" "0000000010,00" "0815" "1\r\n"
                          "kein Satz\r\n"
                          "312054711" "-0000000020,50" "0815" "0\r\n"
                          "312054711" "0000000001,00" "0816" "1\r\n");
    const ParsedSapFile read = readSapFile(path, {Date::serial(2005, 3, 31)}, ",");
    const std::vector<Line> expected = {
        {"4711", "0815", eur("329.50")},
        {"4711", "0816", eur("1.00")},
        {"4712", "0815", eur("10.00")},
    };
    EXPECT_EQ(lines(read.totals), expected);
    EXPECT_EQ(read.totals.total(), eur("340.50"));
    EXPECT_EQ(read.unreadable, std::vector<std::int64_t>{3});
}

} // namespace
} // namespace zelsap::test
