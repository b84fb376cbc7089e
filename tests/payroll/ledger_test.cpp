/*
 * Tests the payroll run ledger: entries written as single JSON lines and read back, recovery from
 * damaged lines, refusal of special files and symbolic links, and the comparisons and listings
 * built from recorded runs. Each test works in a fresh folder. entry builds a fully filled
 * LedgerEntry for a given output file and hashes that file, so archiveFile and the comparisons can
 * find the archived copy. A run is simulated by writing the output file, archiving it under its
 * hash and appending the entry, in that order.
 */
#include "payroll/ledger.h"
#include "payroll/run_comparison.h"
#include "files/sha256.h"

#include "values/runtime_error.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;
using test::freshFolder;
using test::writeFile;

Currency eur(const char* text) { return Currency::parse(text); }

LedgerEntry entry(const fs::path& sap, RunEnd end = RunEnd::Ended)
{
    LedgerEntry e;
    e.time = "2005-04-02T09:15:02+0200";
    e.workstation = "3";
    e.user = "lohnbuero";
    e.mode = "Periode";
    e.periodeVon = Date::serial(2005, 1, 1);
    e.periodeBis = Date::serial(2005, 3, 31);
    e.rangeKind = "Objekte";
    e.rangeFrom = "100";
    e.rangeTo = "199";
    e.file = sap.string();
    // A missing file leaves sha256 empty rather than failing, since sha256File returns nullopt for
    // it.
    if (const auto hash = sha256File(sap.string()))
        e.sha256 = *hash;
    // records and sum agree with the two control total lines: 350.00 - 19.50 = 330.50.
    e.records = 2;
    e.sum = eur("330.50");
    e.controlTotals.add("0815", true, eur("350.00"));
    e.controlTotals.add("0815", false, eur("-19.50"));
    e.keyDates = {Date::serial(2005, 3, 31)};
    e.end = end;
    return e;
}

TEST(Sha256, KnownValues)
{
    EXPECT_EQ(sha256Text("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const fs::path dir = freshFolder("payroll/sha");
    writeFile(dir / "a.txt", "abc");
    EXPECT_EQ(sha256File((dir / "a.txt").string()), sha256Text("abc"));
    EXPECT_EQ(sha256File((dir / "fehlt.txt").string()), std::nullopt);
}

TEST(Ledger, EntryGoesThroughItsJsonLineUnchanged)
{
    const fs::path dir = freshFolder("payroll/zeile");
    writeFile(dir / "wsasap.txt", "x");
    LedgerEntry e = entry(dir / "wsasap.txt", RunEnd::Paused);
    // A non-ASCII character and embedded quotes check that escaping survives the round trip.
    e.user = "M\xC3\xBCller \"Lohn\"";
    // Three records of one wage code: the count is the records', not the lines'.
    e.controlTotals.add("0815", true, eur("10.00"));
    e.controlTotals.add("0815", true, eur("0.50"));
    e.error = {"Fehler 3051: Die Datei ist schreibgeschützt."};
    const std::string line = ledgerLine(e);
    // The line must hold no newline, because the ledger is read one entry per line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The sum is written as a string with a point and two decimals, not as a JSON number.
    EXPECT_NE(line.find("\"summe\":\"330.50\""), std::string::npos) << line;
    const LedgerEntry read = readLedgerEntry(line);
    // Writing the read entry again must give the same bytes, so no field is lost or reformatted.
    EXPECT_EQ(ledgerLine(read), line);
    EXPECT_EQ(read.controlTotals, e.controlTotals);
    ASSERT_EQ(read.controlTotals.lines().size(), 2u);
    EXPECT_EQ(read.controlTotals.lines()[1].records, 3);
    EXPECT_EQ(read.controlTotals.lines()[1].sum, eur("360.50"));
    EXPECT_EQ(read.error, e.error);
    EXPECT_EQ(read.end, RunEnd::Paused);
    EXPECT_EQ(read.periodeBis, e.periodeBis);
}

TEST(Ledger, ALineCutOffByACrashIsSkippedWithAWarningAndTheNextEntryStaysWhole)
{
    const fs::path dir = freshFolder("payroll/abgeschnitten");
    writeFile(dir / "wsasap.txt", "x");
    const std::string book = (dir / "wsasap.ledger").string();
    appendToLedger(book, entry(dir / "wsasap.txt"));
    const std::string whole = ledgerLine(entry(dir / "wsasap.txt"));
    // The crash: half of the second entry is on the disk, without its line end.
    std::ofstream(book, std::ios::binary | std::ios::app) << whole.substr(0, whole.size() / 2);
    appendToLedger(book, entry(dir / "wsasap.txt", RunEnd::Cancelled));

    const Ledger read = readLedger(book);
    ASSERT_EQ(read.entries.size(), 2u);
    // Entry numbers follow ledger line numbers, so the skipped line leaves a gap between 1 and 3.
    EXPECT_EQ(read.entries[0].no, 1);
    EXPECT_EQ(read.entries[1].no, 3);
    EXPECT_EQ(read.entries[1].end, RunEnd::Cancelled);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find("Zeile 2: unvollständig"), std::string::npos) << read.warnings[0];
}

TEST(Ledger, ALineOverTheLimitIsSkippedWithAWarningAndCostsNoMoreThanTheLimit)
{
    const fs::path dir = freshFolder("payroll/lang");
    writeFile(dir / "wsasap.txt", "x");
    const std::string book = (dir / "wsasap.ledger").string();
    appendToLedger(book, entry(dir / "wsasap.txt"));
    // One byte over LedgerLineLimit is enough for the line to be skipped.
    std::ofstream(book, std::ios::binary | std::ios::app) << std::string(LedgerLineLimit + 1, 'x') << '\n';
    appendToLedger(book, entry(dir / "wsasap.txt", RunEnd::Cancelled));
    // The last line without its line end, and too long as well.
    std::ofstream(book, std::ios::binary | std::ios::app) << std::string(3 * LedgerLineLimit, '{');

    const Ledger read = readLedger(book);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].no, 3);
    EXPECT_EQ(read.entries[1].end, RunEnd::Cancelled);
    ASSERT_EQ(read.warnings.size(), 2u);
    EXPECT_NE(read.warnings[0].find("Zeile 2: länger als 1 MB, übersprungen"), std::string::npos)
        << read.warnings[0];
    EXPECT_NE(read.warnings[1].find("Zeile 4: länger als 1 MB"), std::string::npos) << read.warnings[1];
}

TEST(Ledger, WhatIsNoRegularFileIsRefusedAndALinkIsNeverWrittenThrough)
{
    const fs::path dir = freshFolder("payroll/keine_datei");
    const fs::path fifo = dir / "rohr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "ordner");
    // A device, a FIFO and a directory each exist, but none is a regular file.
    for (const fs::path& path : {fs::path("/dev/zero"), fifo, dir / "ordner"}) {
        SCOPED_TRACE(path.string());
        try {
            readLedger(path.string());
            ADD_FAILURE() << "gelesen";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 75);
            EXPECT_NE(e.description().find("ist keine gewöhnliche Datei"), std::string::npos) << e.description();
        }
        // sha256File throws for the same paths rather than reading from them.
        EXPECT_THROW(sha256File(path.string()), RuntimeError);
    }
    // Checked before a run, and refused when appended to anyway.
    const fs::path foreign = dir / "fremd.db";
    writeFile(foreign, "fremd");
    writeFile(dir / "wsasap.txt", "x");
    // The ledger path is a link to another file: checkLedger reports it, and appendToLedger throws
    // instead of writing into the target.
    fs::create_symlink(foreign, dir / "wsasap.ledger");
    EXPECT_NE(checkLedger((dir / "wsasap.ledger").string()).find("ist ein symbolischer Link"), std::string::npos);
    EXPECT_THROW(appendToLedger((dir / "wsasap.ledger").string(), entry(dir / "wsasap.txt")), RuntimeError);
    // A ledger that does not exist yet, inside a plain folder, passes the check with an empty
    // message.
    EXPECT_EQ(checkLedger((dir / "ordner" / "wsasap.ledger").string()), "");
    EXPECT_NE(checkLedger((dir / "ordner").string()).find("ist keine gewöhnliche Datei"), std::string::npos);
    fs::create_directory_symlink(dir / "ordner", dir / "wsasap.archiv");
    // Removing the ledger link leaves the linked archive folder as the only link for checkLedger
    // to report. archiveFile then throws, the link target stays empty, and the foreign file keeps
    // its content.
    fs::remove(dir / "wsasap.ledger");
    EXPECT_NE(checkLedger((dir / "wsasap.ledger").string()).find("wsasap.archiv ist ein symbolischer Link"),
              std::string::npos);
    EXPECT_THROW(archiveFile((dir / "wsasap.txt").string(), (dir / "wsasap.ledger").string(), sha256Text("x")),
                 RuntimeError);
    EXPECT_TRUE(fs::is_empty(dir / "ordner"));
    EXPECT_EQ(sha256File(foreign.string()), sha256Text("fremd"));
}

TEST(Ledger, AMissingLedgerIsNamed)
{
    const fs::path dir = freshFolder("payroll/fehlt");
    try {
        readLedger((dir / "wsasap.ledger").string());
        FAIL() << "kein Fehler";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_NE(e.description().find("Kein Laufbuch"), std::string::npos);
    }
}

// Two runs writing the same file: the first one's file is compared from
// the ledger's copy; a file changed behind the ledger's back never is.
TEST(RunComparison, ComparesTheLastTwoFinishedRunsAndNamesChangedFiles)
{
    const fs::path dir = freshFolder("payroll/vergleich");
    const fs::path sap = dir / "wsasap.txt";
    // ledgerPathFor derives the ledger path from the output file, so every run of this file shares
    // one ledger.
    const std::string book = ledgerPathFor(sap.string());
    auto run = [&](const std::string& content, RunEnd end) {
        writeFile(sap, content);
        const LedgerEntry e = entry(sap, end);
        // The file is archived under its hash before the entry is appended, so an entry's copy
        // already exists whenever the entry can be read.
        archiveFile(sap.string(), book, e.sha256);
        appendToLedger(book, e);
    };
    run("3120547110000000350,0008151\r\n", RunEnd::Ended);
    run("3120547110000000360,0008151\r\n3120547120000000010,0008151\r\n", RunEnd::Ended);
    run("3120547110000000999,0008151\r\n", RunEnd::Cancelled);
    // Restoring run 2's content makes the live file match run 2 but not run 1. Run 1 is therefore
    // compared from its copy, and the hint names it.
    writeFile(sap, "3120547110000000360,0008151\r\n3120547120000000010,0008151\r\n");

    // With no run numbers given, the last two runs that ended are taken. The cancelled run 3 is
    // passed over, so the pair is 1 and 2.
    const RunComparison v = compareRuns(readLedger(book), book, std::nullopt, std::nullopt, ",");
    ASSERT_GE(v.text.size(), 6u);
    EXPECT_EQ(v.text[0].substr(0, 11), "alt: Lauf 1");
    EXPECT_EQ(v.text[1].substr(0, 11), "neu: Lauf 2");
    // The table of differences starts after three heading lines.
    const std::vector<std::string> table(v.text.begin() + 3, v.text.end());
    const std::vector<std::string> expected = {
        "          Personalnr  Lohnart     alt     neu  Differenz",
        "geändert  4711        0815     350,00  360,00      10,00",
        "neu       4712        0815              10,00      10,00",
        "Gesamt                         350,00  370,00      20,00",
    };
    EXPECT_EQ(table, expected);
    ASSERT_EQ(v.hints.size(), 1u);
    EXPECT_NE(v.hints[0].find("Lauf 1: die Datei"), std::string::npos) << v.hints[0];

    // The copy of run 1 gone and the file replaced: run 1 cannot be compared.
    fs::remove(archivePath(book, readLedger(book).entries[0].sha256));
    try {
        compareRuns(readLedger(book), book, 1, 2, ",");
        FAIL() << "verglichen";
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("Lauf 1: die Datei " + sap.string() + " wurde seit dem Lauf geändert"),
                  std::string::npos)
            << e.description();
    }
    try {
        compareRuns(readLedger(book), book, std::nullopt, std::nullopt, ",");
        FAIL() << "verglichen";
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("Zum Vergleich fehlen"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find("Lauf 1: die Datei"), std::string::npos) << e.description();
    }
    // An explicit pair may take the cancelled run.
    const RunComparison cancelled = compareRuns(readLedger(book), book, 2, 3, ",");
    // Run 2 summed 360 + 10 = 370.00 and the cancelled run 3 summed 999.00, a difference of
    // 629.00.
    EXPECT_EQ(cancelled.text.back(), "Gesamt                         370,00  999,00     629,00");
}

// The run's own comparison takes the newest earlier run of its file and
// never looks further back: an old run whose copy can no longer be read
// (here a folder in its place) does not stop it.
TEST(RunComparison, TheLastRunIsFoundWithoutReadingTheOlderOnes)
{
    const fs::path dir = freshFolder("payroll/letzter");
    const fs::path sap = dir / "wsasap.txt";
    const std::string book = ledgerPathFor(sap.string());
    auto run = [&](const std::string& content) {
        writeFile(sap, content);
        const LedgerEntry e = entry(sap);
        archiveFile(sap.string(), book, e.sha256);
        appendToLedger(book, e);
        return e;
    };
    const LedgerEntry first = run("3120547110000000350,0008151\r\n");
    run("3120547110000000360,0008151\r\n");
    fs::remove(archivePath(book, first.sha256));
    // A folder in place of run 1's archived copy would make reading that copy fail, so success
    // shows that it is never read.
    fs::create_directory(archivePath(book, first.sha256));
    writeFile(sap, "3120547110000000370,0008151\r\n3120547120000000010,0008151\r\n");

    // Only the newest earlier run (run 2, 360.00) is compared. Against 370.00 and 10.00 the file
    // has one changed line and one new line, for a sum of +20.00.
    const auto v = compareWithLastRun(book, sap.string(), sap.string(), first.keyDates, ",");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(comparisonSummary(*v), "Gegenüber dem Lauf vom 02.04.2005: 1 neu, 0 weggefallen, 1 geändert, Summe +20,00");
}

// Counts of a large client read as the summary's "160.000 Sätze" beside them.
TEST(RunComparison, CountsCarryThousandsSeparators)
{
    LastRunComparison v;
    v.time = "2024-02-03T09:15:02+0100";
    v.difference.lines.resize(16800);
    // 16,800 default rows followed by 143,200 Fresh rows: the summary counts the default rows as
    // changed and the Fresh ones as new.
    v.difference.lines.resize(160000, DifferenceRow{DifferenceRow::Art::Fresh, "", "", {}, {}});
    v.difference.freshSum = Currency::parse("1234567.5");
    EXPECT_EQ(comparisonSummary(v),
              "Gegenüber dem Lauf vom 03.02.2024: 143.200 neu, 0 weggefallen, 16.800 geändert, Summe +1.234.567,50");
}

TEST(RunList, NewestFirst)
{
    const fs::path dir = freshFolder("payroll/liste");
    writeFile(dir / "wsasap.txt", "x");
    Ledger book;
    // Entry 2 is a failed standard run with no period and entry 1 an ended period run; the list
    // shows entry 2 first.
    book.entries = {entry(dir / "wsasap.txt"), entry(dir / "wsasap.txt", RunEnd::Failed)};
    book.entries[0].no = 1;
    book.entries[1].no = 2;
    book.entries[1].mode = "Standard";
    book.entries[1].periodeVon = book.entries[1].periodeBis = std::nullopt;
    const std::vector<std::string> text = runListText(book);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0].substr(0, 11), "Nr  Zeit   ");
    EXPECT_NE(text[1].find(" 2  02.04.2005 09:15  3             lohnbuero  Objekte 100-199  Standard"), std::string::npos)
        << text[1];
    EXPECT_NE(text[1].find("fehlgeschlagen"), std::string::npos);
    // The period is shown as month.year from and to.
    EXPECT_NE(text[2].find("01.2005-03.2005"), std::string::npos) << text[2];
    EXPECT_NE(text[2].find("330,50  beendet"), std::string::npos) << text[2];
}

} // namespace
} // namespace zelsap::test
