// The Access files of other readers' test suites (Jet 3, Jet 4, ACE 12-17;
// see the corpus' README), taken over as a clerk would take over a
// client's database: every file read or refused with its reason, every
// table and value as mdb-export prints it or differing for a known reason.
#include "data/client_key.h"
#include "import/access_import.h"
#include "import/import_error.h"
#include "import/jet_header.h"
#include "import/linked_tables.h"
#include "import/mdb_source.h"
#include "support/files.h"
#include "support/imported_file.h"
#include "support/mdb_export.h"
#include "support/mdb_test_files.h"
#include "support/test_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;
using test::accessCorpus;

// Fixture over the Access corpus folder. Every test in it is skipped when accessCorpus() is empty,
// so a run without the corpus reads no file.
class AccessCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (accessCorpus().empty())
            GTEST_SKIP() << test::MissingAccessCorpus;
    }

    // The path is relative to the corpus folder and its existence is not checked here. A missing
    // file first shows up when readJetHeader is called on it in imported.
    static fs::path file(const std::string& name) { return accessCorpus() / name; }

    // The file imported with its links resolved in `folders`.
    static fs::path imported(const fs::path& mdb, ImportReport& report, const std::vector<std::string>& folders = {})
    {
        // A folder per test: ctest runs the tests of this fixture at once.
        const fs::path out = test::freshFolder("import/korpus_" + test::testName()) / "neu.db";
        // The header is read first and handed to MdbSource, so the source reads the file with the
        // version and code page that its header states.
        MdbSource source(mdb.string(), readJetHeader(mdb.string()));
        // LinkedTables wraps the source so that linked tables are resolved through `folders`. With
        // no folders, a link is only found at its stored path or beside the Access file, as the
        // warning checked in the links test shows.
        LinkedTables withLinks(source, mdb.string(), folders, std::nullopt);
        test::QuietObserver quiet;
        // The report goes back through the out parameter, so callers can check warnings and notes
        // while also opening the returned file. Each call overwrites the previous report.
        report = importTables(withLinks, out.string(), {databasePassword()}, quiet);
        return out;
    }
};

// This is a substring match, not an equality check, because report lines carry text around the
// part being checked. For example, the ODBC warning is only checked up to "PWD=…;".
bool contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST_F(AccessCorpus, EveryFileIsTakenOverAsMdbExportPrintsItOrRefusedWithItsReason)
{
    // The files are collected and then sorted, because directory_iterator gives no fixed order.
    // Sorting keeps the traces and the encrypted and refused lists in a stable order for the
    // equality checks below.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(accessCorpus()))
        if (entry.path().extension() == ".mdb" || entry.path().extension() == ".accdb")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> encrypted, refused;
    int imported = 0;
    test::Comparison comparison;
    for (const fs::path& mdb : files) {
        SCOPED_TRACE(mdb.filename().string());
        // The header is read before any import. Files with Office encryption are set aside at this
        // point, so they end up in `encrypted` and never in `refused`.
        const JetHeader header = readJetHeader(mdb.string());
        if (header.officeEncryption) {
            encrypted.push_back(mdb.filename().string());
            continue;
        }
        fs::path out;
        try {
            // importedCopy throws ImportError for a file it refuses. The file name and the error
            // text are kept together, so a failure of the empty-list check below prints each
            // reason.
            out = test::importedCopy(mdb, "import/korpus");
        } catch (const ImportError& error) {
            refused.push_back(mdb.filename().string() + ": " + error.what());
            continue;
        }
        ++imported;
        {
            // This block ends the PlainDb's lifetime before fs::remove deletes the imported file.
            test::PlainDb db(out);
            // A second source over the original file supplies the tables to compare. Each
            // compareTable call adds to the counters in `comparison`.
            MdbSource source(mdb.string(), header);
            for (const JetTable& table : source.tables())
                test::compareTable(mdb, table, db, comparison);
        }
        fs::remove(out);
    }
    // The totals are printed even on success, so the figures pinned below can be read off a
    // passing run.
    std::cout << files.size() << " Dateien, " << imported << " übernommen, " << comparison.tables << " Tabellen, "
              << comparison.rows << " Zeilen, " << comparison.equalValues << " Werte gleich\n";
    for (const auto& [reason, count] : comparison.knownDifferences)
        std::cout << "  " << count << " Werte anders: " << reason << '\n';

    // The counts must add up: 126 files = 4 encrypted + 0 refused + 122 imported.
    EXPECT_EQ(files.size(), 126u);
    EXPECT_EQ(encrypted, (std::vector<std::string>{"jackenc__db-nonstandard.accdb", "jackenc__db2007-enc.accdb",
                                                   "jackenc__db2007-oldenc.accdb", "jackenc__db2013-enc.accdb"}));
    EXPECT_EQ(refused, std::vector<std::string>{});
    EXPECT_EQ(imported, 122);
    EXPECT_EQ(comparison.tables, 251);
    EXPECT_EQ(comparison.rows, 8894);
    EXPECT_EQ(comparison.equalValues, 50704);
    // Each known reason is paired with the number of values that differ from mdb-export for it.
    // Together that is 9+81+40+9+36+9+80 = 264 values.
    EXPECT_EQ(comparison.knownDifferences, (std::map<std::string, std::int64_t>{{test::ExtendedDate, 9},
                                                                                {test::CalculatedColumn, 81},
                                                                                {test::GuidForm, 40},
                                                                                {test::PackedAttachment, 9},
                                                                                {test::EarlyOrLateDate, 36},
                                                                                {test::UnknownType, 9},
                                                                                {test::BeyondBmp, 80}}));
    // Only calcFieldTestV2010.accdb states fewer rows than it holds.
    EXPECT_EQ(comparison.staleRowCounts, 1);
}

TEST_F(AccessCorpus, CalculatedValuesAreReadAfterTheirHeader)
{
    ImportReport report;
    test::PlainDb products(imported(file("ucan__calculatedField.accdb"), report));
    // The '%!.17g' format prints enough digits that the second markup shows as 10.000000000000009
    // and not as a rounded 10.
    EXPECT_EQ(products.texts("SELECT printf('%!.17g', \"%markup\") FROM products ORDER BY id"),
              (std::vector<std::string>{"50.0", "10.000000000000009"}));

    // The same report object is reused here. It now holds only what the calcFieldTestV2010 import
    // reported, which is what the warning check below reads.
    test::PlainDb calculated(imported(file("jackcess__calcFieldTestV2010.accdb"), report));
    // Text, Long, Currency, Yes/No and Decimal results, and a Memo result
    // on a page of its own.
    EXPECT_EQ(calculated.texts("SELECT LastFirst || '|' || LastFirstLen || '|' || MonthlySalary || '|' || IsRich || "
                               "'|' || WeeklySalary || '|' || DecimalTest || '|' || AllNames FROM Table1 ORDER BY ID "
                               "LIMIT 2"),
              (std::vector<std::string>{
                  "Wayne, Bruce|12|83333.3333|1|19230.7692307692|50.325000|Wayne, Bruce=Wayne, Bruce",
                  "Simpson, Bart|13|-0.0833|0|-0.0192307692307692|-36.222200|Simpson, Bart=Simpson, Bart"}));
    // Its table definition says 3 rows; 4 are read and kept.
    EXPECT_EQ(calculated.texts("SELECT count(*) FROM Table1"), std::vector<std::string>{"4"});
    // The file states 3 rows and 4 are read. The rows are kept, and the mismatch is told as a
    // warning.
    EXPECT_TRUE(contains(report.warnings, "Tabelle „Table1“: laut Datei 3 Zeilen, gelesen und übernommen 4"));
}

TEST_F(AccessCorpus, CharactersOutsideTheBmpAndExtendedDatesComeOutWhole)
{
    ImportReport report;
    test::PlainDb emoticons(imported(file("jackcess__testEmoticonsV2010.accdb"), report));
    EXPECT_EQ(emoticons.texts("SELECT data FROM data ORDER BY key LIMIT 2"),
              (std::vector<std::string>{"a\U0001F600a", "a\U0001F601a"}));

    test::PlainDb dates(imported(file("jackcess__extDateTestV2019.accdb"), report));
    // The extended dates are searched for rather than taken by position, so the check does not
    // depend on where in the ID order each value falls.
    const std::vector<std::string> extended = dates.texts("SELECT DateExt FROM Table1 ORDER BY ID");
    EXPECT_TRUE(std::find(extended.begin(), extended.end(), "2021-06-14 22:45:12.3456789") != extended.end());
    EXPECT_TRUE(std::find(extended.begin(), extended.end(), "1265-06-14 12:45:00") != extended.end());
    // Only the warnings of the last import, the extended-date file, are in the report at this
    // point.
    EXPECT_TRUE(report.warnings.empty());
}

TEST_F(AccessCorpus, MultiValueAttachmentAndHistoryValuesComeAlongInTablesOfTheirOwn)
{
    ImportReport report;
    test::PlainDb db(imported(file("jackcess__complexDataTestV2010.accdb"), report));
    // The child table carries the parent's value in the column "_multi-value-data". Parent 2 has 2
    // values and parent 3 has 4, giving the 6 values that the note below counts.
    EXPECT_EQ(db.texts("SELECT \"_multi-value-data\" || ':' || Value FROM \"Table1_multi-value-data\" "
                       "ORDER BY rowid"),
              (std::vector<std::string>{"2:value1", "2:value4", "3:value1", "3:value2", "3:value3", "3:value4"}));
    // The parent column keeps one number per row, 1 to 4. These are the numbers that the child
    // rows above refer to.
    EXPECT_EQ(db.texts("SELECT \"multi-value-data\" FROM Table1 ORDER BY rowid"),
              (std::vector<std::string>{"1", "2", "3", "4"}));
    // The attachments' files unpacked.
    EXPECT_EQ(db.texts("SELECT FileName || ': ' || CAST(FileData AS TEXT) FROM \"Table1_attach-data\" "
                       "ORDER BY rowid LIMIT 2"),
              (std::vector<std::string>{"test_data.txt: this is some test data for attachment.",
                                        "test_data2.txt: this is some more test data for attachment."}));
    EXPECT_TRUE(contains(report.notes, "Table1.multi-value-data (Mehrfachwerte): 6 Werte in die Tabelle "
                                       "„Table1_multi-value-data“ übernommen"));
    EXPECT_TRUE(contains(report.notes, "Table1.attach-data (Anlagen): 3 Werte"));
    EXPECT_TRUE(contains(report.notes, "(Versionsverlauf): 5 Werte"));
}

TEST_F(AccessCorpus, LinkedTablesAreTakenFromTheirFilesOrNamedWithTheirTarget)
{
    // The linking file with the names its links give: one linked file
    // beside it, the other in a folder of its own.
    const fs::path dir = test::freshFolder("import/korpus_links");
    // This builds the layout: linkee1.mdb sits beside linked.mdb, and linkee2 sits under "andere"
    // with an upper-case name that its link does not use.
    fs::create_directories(dir / "daten" / "andere");
    fs::copy_file(file("ucan__linked.mdb"), dir / "daten" / "linked.mdb");
    fs::copy_file(file("ucan__linkee1.mdb"), dir / "daten" / "linkee1.mdb");
    fs::copy_file(file("ucan__linkee2.mdb"), dir / "daten" / "andere" / "LINKEE2.MDB");

    ImportReport report;
    // Without extra folders, table2's file is neither at its stored path nor beside linked.mdb.
    // That gives exactly one warning, and Table1 is still resolved.
    imported(dir / "daten" / "linked.mdb", report);
    EXPECT_EQ(report.warnings.size(), 1u);
    EXPECT_TRUE(contains(report.warnings, "Verknüpfte Tabelle „table2“: mit „table2“ in „C:\\db\\linkee2.mdb“ "
                                          "verknüpft; die Datei ist weder dort noch neben der Access-Datei zu finden"));

    // With "andere" given as a folder, LINKEE2.MDB is accepted for the link's linkee2.mdb, so no
    // warning remains.
    const fs::path out = imported(dir / "daten" / "linked.mdb", report, {(dir / "daten" / "andere").string()});
    // The streamed message is evaluated only when the check fails, so front() is only called on a
    // non-empty list.
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    EXPECT_TRUE(contains(report.notes, "Verknüpfte Tabelle „Table1“: aus „Table1“ in „" +
                                           (dir / "daten" / "linkee1.mdb").string() + "“ übernommen"));
    test::PlainDb db(out);
    test::Comparison comparison;
    // Each linked table is compared, read from its own file, against the import of the linking
    // file. The two tables give the count checked below.
    for (const auto& [linkee, name] : {std::pair{"linkee1.mdb", "Table1"}, std::pair{"andere/LINKEE2.MDB", "table2"}}) {
        MdbSource source((dir / "daten" / linkee).string(), readJetHeader((dir / "daten" / linkee).string()));
        for (const JetTable& table : source.tables())
            if (table.name == name)
                test::compareTable(dir / "daten" / linkee, table, db, comparison);
    }
    EXPECT_EQ(comparison.tables, 2);
    EXPECT_GT(comparison.equalValues, 0);

    // The ODBC link cannot be taken over. Its warning shows the connection text with the password
    // value replaced by "…".
    imported(file("jackcess__odbcLinkerTestV2007.accdb"), report);
    // Its connection text holds a password, which is never shown.
    EXPECT_TRUE(contains(report.warnings, "Verknüpfte Tabelle „Ordrar“: mit einer ODBC-Datenquelle verknüpft "
                                          "(DSN=Magnapinna;Description=Safexit;UID=safexit;PWD=…;"));
    EXPECT_FALSE(contains(report.warnings, "DummyPassword"));
}

} // namespace
} // namespace zelsap::test
