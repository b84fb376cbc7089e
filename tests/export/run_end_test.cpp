// How a run ended, told everywhere the same way: the exit status, the
// ledger entry, the summary, the closing message and the status label.
#include "export/support/export_fixture.h"
#include "payroll/ledger.h"
#include "files/sha256.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <functional>

namespace zelsap::test {
namespace {

// Object 105 with three employees, one charge row each.
void threeUnits(ExportFixture& f, const std::string& secondPersnr = "4712",
                   const std::string& objectStatus = "2005-03-31")
{
    // The default status date is 2005-03-31.
    f.object(105, objectStatus);
    f.item(3, "Hauptmiete", 10, "815");
    f.objectItem(105, 3, 1);
    for (int be = 1; be <= 3; ++be) {
        f.unit(105, be, 1);
        // Tenants get numbers 4711 and 4713. The second tenant's number can be replaced to provoke
        // an omission.
        f.tenant(105, be, 1, "Mieter " + std::to_string(be), be == 2 ? secondPersnr : std::to_string(4710 + be));
        // Units 1–3 are charged 100, 200 and 300 at 10 %.
        f.charge(105, be, 3, 100 * be, 10, "2005-01-01", "2005-12-31");
    }
}

std::optional<LedgerEntry> lastEntry(const ExportFixture& f)
{
    // Returns nullopt when no ledger file exists or it has no entries, so a refused run can be
    // told apart.
    const std::string book = ledgerPathFor(f.sapPath().string());
    if (!std::filesystem::exists(book))
        return std::nullopt;
    const Ledger l = readLedger(book);
    if (l.entries.empty())
        return std::nullopt;
    return l.entries.back();
}

// find("") matches at position 0. So with an empty part this returns true exactly when there is
// any line, and the test's expectation of false then demands an empty list.
bool namesError(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& z : lines)
        if (z.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(RunEnd, EveryOutcomeIsToldAlikeByExitLedgerSummaryMessageAndLabel)
{
    struct Fall {
        const char* name;
        std::function<void(ExportFixture&)> prepare;
        RunOutcome::Art art;
        int exit;
        std::optional<RunEnd> ledger; // none: no entry
        const char* error;           // a part of the error the ledger and summary name; "" none
        const char* label;
    };
    // Declared outside the loop and captured by reference, so it outlives the fixture of the case
    // that uses it.
    WriteFaults fullDisk(2);
    const Fall cases[] = {
        {"finished", [](ExportFixture& f) { threeUnits(f); }, RunOutcome::Art::Done, 0, RunEnd::Ended, "",
         "Export beendet"},
        {"a record left out",
         [](ExportFixture& f) { threeUnits(f, "47\n12"); },
         RunOutcome::Art::DoneWithOmissions, 3, RunEnd::Incomplete, "Fehler", "Export beendet, aber unvollständig"},
        {"an archive copy that fails",
         [](ExportFixture& f) {
             // The text below is the SAP content this run would write, so its hash names the
             // archive copy.
             threeUnits(f);
             // A folder where the copy of the file would go.
             const std::string sap = "312054711""0000000100,00""0815""1\r\n"
                                     "312054712""0000000200,00""0815""1\r\n"
                                     "312054713""0000000300,00""0815""1\r\n";
             // A directory at that name keeps the archive copy from being written. The run still
             // ends but is counted incomplete.
             std::filesystem::create_directories(f.sapPath().parent_path() / "wsasap.archiv"
                                                 / (sha256Text(sap) + ".txt"));
         },
         RunOutcome::Art::DoneWithOmissions, 3, RunEnd::Incomplete, "wsasap.archiv",
         "Export beendet, aber unvollständig"},
        {"cancelled",
         [](ExportFixture& f) {
             threeUnits(f);
             // Presses the form's cancel button while unit 2 is being processed and the run is
             // live. The gAbbruch check keeps it to one press.
             f.yield.setAction([&f] {
                 if (f.form().exportRun().state().UnitCounter == 2 && f.state.gLaeuft && !f.state.gAbbruch)
                     f.form().cmdDruckenAbbrechen_Click();
             });
         },
         RunOutcome::Art::Paused, 1, RunEnd::Cancelled, "", "Export abgebrochen"},
        {"stopped by the object-month question",
         [](ExportFixture& f) {
             // The status month is February and the selection is March. The Yes answer to the
             // question that follows leaves the run paused.
             threeUnits(f, "4712", "2005-02-28");
             f.form().optZliMonAusw_Click();
             f.form().inpAuswPeriode = "03.05";
             f.messages.script({MsgResult::Yes});
         },
         RunOutcome::Art::Paused, 1, RunEnd::Paused, "", "Export abgebrochen"},
        {"failed",
         [&fullDisk](ExportFixture& f) {
             threeUnits(f);
             // The failing writer makes the SAP file itself fail, so the error names wsasap.txt.
             f.sapWriter = fullDisk.wrapper();
         },
         RunOutcome::Art::Failed, 1, RunEnd::Failed, "wsasap.txt", "Export fehlgeschlagen"},
        {"refused",
         [](ExportFixture& f) {
             threeUnits(f);
             // A non-numeric start object is refused before the run begins: no ledger entry, exit
             // status 1 and an empty label.
             f.form().inpVonObnr = "x";
         },
         RunOutcome::Art::NotStarted, 1, std::nullopt, "", ""},
    };
    for (const Fall& fall : cases) {
        SCOPED_TRACE(fall.name);
        // Each case gets its own fixture folder, so ledgers and files never mix between cases.
        ExportFixture f(std::string("lauf_ende_") + fall.name);
        fall.prepare(f);
        f.form().cmdOK_Click();
        const RunOutcome& o = f.form().runOutcome();
        EXPECT_EQ(o.art, fall.art) << o.text();
        // Exit statuses: 0 when done, 3 with omissions, 1 for pause, cancel, failure or refusal.
        EXPECT_EQ(o.exitStatus(), fall.exit);
        EXPECT_EQ(f.view.caption(Control::lblPrintRunning), fall.label);
        // The closing message must begin with the label. For the refused case, the empty label
        // trivially matches.
        EXPECT_EQ(o.text().rfind(fall.label, 0), 0u) << o.text();
        const auto entry = lastEntry(f);
        ASSERT_EQ(entry.has_value(), fall.ledger.has_value());
        if (entry) {
            EXPECT_EQ(entry->end, *fall.ledger);
            EXPECT_EQ(entry->error, o.error);
        }
        const std::string part = fall.error;
        // When no error part is expected, the summary's report lines must be empty, because
        // namesError with an empty part is true for any line.
        EXPECT_EQ(namesError(o.reportLines(), part), !part.empty()) << testing::PrintToString(o.reportLines());
        if (entry) {
            EXPECT_EQ(namesError(entry->error, part), !part.empty()) << testing::PrintToString(entry->error);
        }
        // Whatever was reported keeps the run from counting as finished.
        if (!f.errors.entries.empty()) {
            // A reported error is never compatible with Done.
            EXPECT_NE(o.art, RunOutcome::Art::Done);
        }
    }
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

// Whenever the cancel comes, between a unit's records and its protocol
// lines included, the records kept are those the protocol kept with them
// shows: one "ja" in the export column for each, and their number in the note.
TEST(RunEnd, ACancelledRunKeepsTheRecordsItsProtocolShows)
{
    // The moment of the cancel moves one yield later each pass. The loop ends once the run
    // finishes before the cancel lands, which must not happen within the first three yields.
    for (int moment = 1;; ++moment) {
        SCOPED_TRACE(moment);
        ExportFixture f("abbruch_moment");
        f.object(105, "2005-03-31");
        f.item(3, "Hauptmiete", 10, "815");
        f.item(4, "Garage", 10, "816");
        f.objectItem(105, 3, 1);
        f.objectItem(105, 4, 2);
        for (int be = 1; be <= 3; ++be) {
            f.unit(105, be, 1);
            f.tenant(105, be, 1, "Mieter " + std::to_string(be), std::to_string(4710 + be));
            f.charge(105, be, 3, 100 * be, 10, "2005-01-01", "2005-12-31");
            f.charge(105, be, 4, 10 * be, 10, "2005-01-01", "2005-12-31");
        }
        // The protocol goes to a PDF file, so the printed texts can be checked against the stopped
        // run's file.
        f.surface.file = (f.dir() / "protokoll.pdf").string();
        int yields = 0;
        ExportRun& run = f.exportRun();
        f.yield.setAction([&] {
            // Only yields during the run count, and the cancel fires on the moment-th one.
            if (f.state.gLaeuft && ++yields == moment)
                run.cancel();
        });
        run.run(f.startOptions);
        if (run.outcome().art != RunOutcome::Art::Paused) {
            EXPECT_GT(moment, 3) << run.outcome().text();
            break;
        }
        // A missing stopped-run file reads as empty, so zero records are expected.
        const std::string file = readFile(stoppedRunPath(f.sapPath().string())).value_or("");
        const auto records = static_cast<std::int64_t>(lines(file).size());
        std::int64_t ja = 0;
        std::string note;
        for (const auto& op : f.printer.printedTexts()) {
            ja += op.text == "ja";
            if (op.text.find("Sätze bis hierher") != std::string::npos)
                note = op.text;
        }
        // Each kept record must have exactly one "ja" in the printed protocol.
        EXPECT_EQ(ja, records) << file;
        EXPECT_NE(note.find("(" + std::to_string(records) + ")"), std::string::npos) << note;
        // The outcome's record count must agree with both the file and the protocol note.
        EXPECT_EQ(run.outcome().records, records);
    }
}

} // namespace
} // namespace zelsap::test
