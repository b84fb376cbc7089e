// The trial run, the control totals page and the ledger entry of a run.
#include "export/support/export_fixture.h"

#include "payroll/ledger.h"
#include "files/sha256.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// One employee whose charge row still carries 20 % for an item of the 10 %
// code: a real run corrects the row.
void clientWithCorrection(ExportFixture& f)
{
    // The row on unit 12 charges 350 at 20 % under item 3. The row on unit 13 credits 12.50 at 10
    // %. Two records result, and their sum is 350 − 12.50 = 337.50. A real run rewrites the 20 on
    // unit 12 to 10, which the ledger and trial tests read back from VoPoMwstProzent.
    f.employee({.charged = false});
    f.charge(105, 12, 3, 350, 20, "2005-01-01", "2005-12-31");
    f.unit(105, 13, 1);
    f.tenant(105, 13, 1, "Berger Karl", "4712", 0);
    f.charge(105, 13, 3, -12.5, 10, "2005-01-01", "2005-12-31");
}

// Reads the first column of the first row as text, so it suits queries that select exactly one
// value.
std::string value(Database& db, const std::string& sql)
{
    Recordset r = db.openRecordset(sql);
    return r.field(0).asText();
}

// The settings table, row by row.
std::vector<std::string> settings(Database& db)
{
    // Rows are ordered by AllgEinstNr, so two snapshots compare equal only when every setting and
    // its value are unchanged.
    std::vector<std::string> lines;
    for (Recordset r = db.openRecordset("SELECT AllgEinstNr, AllgEinstWert FROM AllgEinstellungen ORDER BY AllgEinstNr");
         !r.eof(); r.moveNext())
        lines.push_back(r.field(0).asText() + "=" + r.field(1).asText());
    return lines;
}

// Collects every recorded text that contains the protocol title, which may repeat once per page,
// so callers can check how each title line begins.
std::vector<std::string> titleLines(const RecordingSurface& s)
{
    std::vector<std::string> title;
    for (const RecordedOperation& op : s.texts())
        if (op.text.find("Protokoll zum SAP-Export") != std::string::npos)
            title.push_back(op.text);
    return title;
}

TEST(TrialRun, CountsAsTheRealRunButWritesNothing)
{
    ExportFixture f("probelauf");
    clientWithCorrection(f);
    // A stale SAP file is placed first, so the test can prove the trial run leaves it byte for
    // byte.
    std::ofstream(f.sapPath(), std::ios::binary) << "alt\r\n";
    ExportRun& trialRun = f.exportRun();
    const std::vector<std::string> settingsBefore = settings(f.db());
    f.startOptions.euro = 1;
    f.startOptions.trial = true;
    trialRun.run(f.startOptions);

    EXPECT_EQ(f.sapFile(), "alt\r\n");
    // Only the SAP file stays in the transfer folder, so the trial run adds no ledger or other
    // file there.
    EXPECT_EQ(filesIn(f.dir() / "transfer"), std::vector<std::string>{"wsasap.txt"});
    EXPECT_EQ(settings(f.db()), settingsBefore);
    // The correction is computed but not stored, so the row still carries 20.
    EXPECT_EQ(value(f.db(), "SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoBeNr = 12"), "20");
    const SapExport::Balance probe = trialRun.sapBalance();
    EXPECT_EQ(probe.records, 2);
    // The trial's balance is kept to compare with the real run: 2 records, 350 − 12.50 = 337.50.
    EXPECT_EQ(probe.sum, Currency::parse("337.50"));
    EXPECT_EQ(trialRun.outcome().text(), "Probelauf beendet: 2 Sätze, Summe 337,50. Es wurde nichts geschrieben.");
    const auto title = titleLines(f.printer);
    ASSERT_FALSE(title.empty());
    for (const std::string& t : title)
        EXPECT_EQ(t.rfind("PROBELAUF  Protokoll zum SAP-Export", 0), 0u) << t;

    // The real run after it: the same records, now written and recorded.
    f.printer.clear();
    ExportRun& real = f.nextExportRun();
    f.startOptions.euro = 1;
    real.run(f.startOptions);
    // The real run must count exactly what the trial predicted: records, sum and per-item control
    // totals.
    EXPECT_EQ(real.sapBalance().records, probe.records);
    EXPECT_EQ(real.sapBalance().sum, probe.sum);
    EXPECT_EQ(real.sapBalance().controlTotals, probe.controlTotals);
    // Each record ends in CRLF. The amount is zero-padded with a sign and a decimal comma. The
    // last digit is 1 for the positive row and 0 for the credit, matching "aktiv" and "passiv" on
    // the control totals page.
    EXPECT_EQ(f.sapFile(), "312054711""0000000350,00""0815""1\r\n""312054712""-0000000012,50""0815""0\r\n");
    // Unlike the trial, the real run changes the settings table.
    EXPECT_EQ(value(f.db(), "SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 11"), "1");
    // The corrected rate is now stored.
    EXPECT_EQ(value(f.db(), "SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoBeNr = 12"), "10");
    // The real run's titles lose the trial prefix.
    for (const std::string& t : titleLines(f.printer))
        EXPECT_EQ(t.rfind("Protokoll zum SAP-Export", 0), 0u) << t;
}

TEST(ControlTotals, LastPageWhenAskedNeverOtherwise)
{
    ExportFixture f("kontrollsummen_seite");
    clientWithCorrection(f);
    // Once "Kontrollsummen" is seen, this stays inside for the rest of the recording and collects
    // each non-empty text after it.
    auto page = [&] {
        std::vector<std::string> texts;
        bool inside = false;
        for (const RecordedOperation& op : f.printer.texts()) {
            inside = inside || op.text == "Kontrollsummen";
            if (inside && !op.text.empty())
                texts.push_back(op.text);
        }
        return texts;
    };
    f.exportRun().run(f.startOptions);
    // Without PrintControlTotals, the heading never appears, so the page is empty.
    EXPECT_EQ(page(), std::vector<std::string>{});

    f.printer.clear();
    f.state.PrintControlTotals = true;
    f.nextExportRun().run(f.startOptions);
    // One row per item and side, passiv before aktiv here: −12,50 for the credit and 350,00 for
    // the charge. The total is 2 records and 337,50.
    const std::vector<std::string> expected = {
        "Kontrollsummen", "(SAP-Datei, je Lohnart und aktiv/passiv):",
        "Lohnart", "aktiv/passiv", "Sätze", "Summe",
        "0815", "passiv", "1", "-12,50",
        "0815", "aktiv", "1", "350,00",
        "Gesamt:", "2", "337,50",
    };
    EXPECT_EQ(page(), expected);
    // It opens a page of its own, the last one.
    const auto ops = f.printer.operations();
    int controlTotalsPage = 0;
    for (const auto& op : ops)
        if (op.kind == RecordedOperation::Kind::Text && op.text == "Kontrollsummen")
            controlTotalsPage = op.page;
    // A page number above 1 shows the totals did not start on the first page.
    EXPECT_GT(controlTotalsPage, 1);
    // The recording's last operation sits on the totals page, so nothing is printed after it.
    EXPECT_EQ(ops.back().page, controlTotalsPage);
}

TEST(Ledger, EachRealRunAppendsItsEntryWithTheFilesHashAndCopy)
{
    ExportFixture f("laufbuch_eintrag");
    clientWithCorrection(f);
    f.exportRun().run(f.startOptions);
    // The ledger sits beside the SAP file in the transfer folder.
    const std::string book = (f.dir() / "transfer" / "wsasap.ledger").string();
    Ledger read = readLedger(book);
    ASSERT_EQ(read.entries.size(), 1u);
    const LedgerEntry& e = read.entries[0];
    EXPECT_EQ(e.end, RunEnd::Ended);
    EXPECT_EQ(e.file, f.sapPath().string());
    // The entry's hash must match the file as it now lies on disk.
    EXPECT_EQ(e.sha256, sha256File(f.sapPath().string()));
    EXPECT_EQ(e.records, 2);
    EXPECT_EQ(e.sum, Currency::parse("337.50"));
    EXPECT_EQ(e.controlTotals, f.exportRun().sapBalance().controlTotals);
    // The single key date is 2005-03-31.
    EXPECT_EQ(e.keyDates, std::vector<Date>{Date::serial(2005, 3, 31)});
    EXPECT_EQ(e.mode, "Standard");
    EXPECT_EQ(e.rangeKind, "Objekte");
    // The entry names the effective user, looked up in the password database.
    EXPECT_EQ(e.user, ::getpwuid(::geteuid())->pw_name); // who ran it
    // The archive copy is stored under a path derived from the hash, and its own hash must equal
    // it.
    EXPECT_EQ(sha256File(archivePath(book, e.sha256)), e.sha256);

    // A trial run adds nothing; a cancelled run is recorded as cancelled.
    ExportRun& trialRun = f.nextExportRun();
    f.startOptions.trial = true;
    trialRun.run(f.startOptions);
    ExportRun& cancelled = f.nextExportRun();
    // Cancels once the unit counter reaches 1. The gAbbruch check keeps repeated yields from
    // cancelling a second time.
    f.yield.setAction([&] {
        if (cancelled.state().UnitCounter == 1 && !f.state.gAbbruch)
            cancelled.cancel();
    });
    cancelled.run(f.startOptions);
    read = readLedger(book);
    // Two entries, not three: the trial run wrote nothing to the ledger.
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].end, RunEnd::Cancelled);
    // It names the file it kept beside the finished run's.
    const std::string soFar = stoppedRunPath(f.sapPath().string());
    EXPECT_EQ(read.entries[1].file, soFar);
    EXPECT_EQ(read.entries[1].sha256, sha256File(soFar));
    // The finished run's file is untouched by the cancelled run, since its hash still matches the
    // first entry.
    EXPECT_EQ(sha256File(f.sapPath().string()), read.entries[0].sha256);
}

TEST(Ledger, AFailedRunIsRecordedWithoutAFile)
{
    ExportFixture f("laufbuch_fehler");
    clientWithCorrection(f);
    WriteFaults fullDisk(1);
    // Swaps in a writer that fails, so the run ends as Failed.
    f.sapWriter = fullDisk.wrapper();
    ASSERT_EQ(f.exportRun().run(f.startOptions).art, RunOutcome::Art::Failed);
    const Ledger read = readLedger((f.dir() / "transfer" / "wsasap.ledger").string());
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].end, RunEnd::Failed);
    // The failed entry carries no file and counts 0 records.
    EXPECT_FALSE(read.entries[0].hasFile());
    EXPECT_EQ(read.entries[0].records, 0);
}

TEST(Ledger, ARunStoppedByAQuestionIsRecordedSo)
{
    ExportFixture f("laufbuch_frage");
    clientWithCorrection(f);
    ExportRun& run = f.exportRun();
    f.startOptions.period = PeriodOption::MonthSelection;
    // The month selection starts after the object's status month, which leads the run to ask
    // questions.
    f.startOptions.periodFrom = "04.05"; // after the object's status month
    // The scripted answers are used in order: No to the first question, Yes to the second.
    f.messages.script({MsgResult::No, MsgResult::Yes});
    run.run(f.startOptions);
    const Ledger read = readLedger((f.dir() / "transfer" / "wsasap.ledger").string());
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].end, RunEnd::Paused);
    EXPECT_EQ(read.entries[0].mode, "Monat");
    // The entry records the first day of the chosen month, 2005-04-01, as the period start.
    EXPECT_EQ(read.entries[0].periodeVon, Date::serial(2005, 4, 1));
}

} // namespace
} // namespace zelsap::test
