// Every table of every Access test file against what mdb-export, an
// independent reader on the same library, prints for it.
#include "import/import_error.h"
#include "import/mdb_source.h"
#include "support/imported_file.h"
#include "support/mdb_export.h"
#include "support/mdb_test_files.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;
using test::mdbTestData;

// Each test file is imported through importedCopy, and every table in it is compared with
// mdb-export's output. The expected totals are 8 files, 16 tables and no stale row counts. The
// only differing values are the 8 early or late dates.
TEST(MdbImport, EveryTableOfEveryTestFileEqualsWhatMdbExportPrints)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    int files = 0;
    test::Comparison comparison;
    // The directory order is irrelevant here, because only the totals are checked.
    for (const auto& entry : fs::directory_iterator(mdbTestData())) {
        const fs::path mdb = entry.path();
        if (mdb.extension() != ".mdb" && mdb.extension() != ".accdb")
            continue;
        SCOPED_TRACE(mdb.filename().string());
        ++files;
        // Each file goes through the same import as a clerk's, landing under "import/vergleich".
        test::PlainDb db(test::importedCopy(mdb, "import/vergleich"));
        MdbSource source(mdb.string(), readJetHeader(mdb.string()));
        for (const JetTable& table : source.tables())
            test::compareTable(mdb, table, db, comparison);
    }
    EXPECT_EQ(files, 8);
    EXPECT_EQ(comparison.tables, 16);
    EXPECT_EQ(comparison.staleRowCounts, 0);
    // The early and late dates of DateTestDatabase.mdb.
    EXPECT_EQ(comparison.knownDifferences, (std::map<std::string, std::int64_t>{{test::EarlyOrLateDate, 8}}));
}

TEST(MdbImport, DatesBefore1900AndInYear9999ComeOutExact)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    test::PlainDb db(test::importedCopy(mdbTestData() / "DateTestDatabase.mdb", "import/daten"));
    const std::vector<std::string> expected = {
        "1|2021-12-02|2021-12-02|2021-12-02", "2|9999-01-01|9999-01-01|9999-01-01",
        "3|1898-01-01|1899-01-01|1900-01-01", "4|0632-01-01|0633-01-01|0634-01-01",
        "5|2021-12-02|2021-12-02|2021-12-02", "6|2021-12-02|2021-12-02|2021-12-02"};
    // The dates come out as ISO text. Row 4 shows that years below 1000 are zero-padded to four
    // digits, as in 0632.
    EXPECT_EQ(db.texts("SELECT IDCol || '|' || DateTimeCol || '|' || DateCol || '|' || TimeCol FROM DateTest "
                       "ORDER BY IDCol"),
              expected);
}

TEST(MdbImport, NothingIsLostOfTextsMemosAndPictures)
{
    if (mdbTestData().empty())
        GTEST_SKIP() << test::MissingMdbTestData;
    test::PlainDb db(test::importedCopy(mdbTestData() / "nwind.mdb", "import/nwind"));
    // Memo texts whole, pictures of several pages (10,746 bytes each) whole,
    // umlauts of Windows-1252, NULL regions.
    EXPECT_EQ(db.texts("SELECT max(length(Notes)) > 400 FROM Employees"), std::vector<std::string>{"1"});
    EXPECT_EQ(db.texts("SELECT min(length(Picture)) > 10000 FROM Categories"), std::vector<std::string>{"1"});
    EXPECT_EQ(db.texts("SELECT ShipCity FROM \"Umsätze\" WHERE ShipCity LIKE 'M_nchen' LIMIT 1"),
              std::vector<std::string>{"München"});
    EXPECT_EQ(db.texts("SELECT count(*) FROM Customers WHERE Region IS NULL"), std::vector<std::string>{"60"});
    EXPECT_EQ(db.texts("SELECT printf('%.4f', sum(Freight)) FROM Orders"), std::vector<std::string>{"64942.6900"});
}

} // namespace
} // namespace zelsap::test
