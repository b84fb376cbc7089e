/*
 * Drives whole export runs through the fixture and the FrmZelsap form: a plain run, a cancel by
 * button or Esc answered by a scripted dialog, the ja/nein column of the printout, stored check
 * boxes, a failing record write, and page notes across two objects. The fixture's yield hook calls
 * a callback while a run is in progress. The tests press buttons mid-run from that callback and
 * use UnitCounter in the run's state to choose the unit. Checks cover the transfer file, the
 * printer's recorded operations, the error entries, shown messages and the view's captions,
 * colours and visibility.
 */
#include "export/support/export_fixture.h"
#include "support/error_entries.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace zelsap::test {
namespace {

TEST(ExportRun, EmployeeWithOneChargeRowGivesTheExampleRecord)
{
    ExportFixture f("beispiel");
    f.employee();
    f.exportRun().run(f.startOptions);
    // The adjacent string literals join into one expected record, split so each field stands
    // apart; the record ends in CR LF.
    EXPECT_EQ(f.sapFile(), "312054711""0000000350,00""0815""1\r\n");
    EXPECT_EQ(entryTexts(f.errors), std::vector<std::string>{});
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(f.exportRun().sapBalance().records, 1);
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

// Three units of employees in object 105, one charge row each.
void threeUnits(ExportFixture& f)
{
    f.object(105, "2005-03-31");
    f.item(3, "Hauptmiete", 10, "815");
    f.objectItem(105, 3, 1);
    // Unit be gets tenant number 4710+be and a charge of 100*be, so units 1 to 3 carry 4711/100,
    // 4712/200 and 4713/300, which the cancel tests look for in the file.
    for (int be = 1; be <= 3; ++be) {
        f.unit(105, be, 1);
        f.tenant(105, be, 1, "Mieter " + std::to_string(be), std::to_string(4710 + be));
        f.charge(105, be, 3, 100 * be, 10, "2005-01-01", "2005-12-31");
    }
}

// Counts the recorded printer operations of one kind; each bool adds as 0 or 1.
std::size_t count(const RecordingSurface& s, RecordedOperation::Kind kind)
{
    std::size_t n = 0;
    for (const auto& op : s.operations())
        n += op.kind == kind;
    return n;
}

TEST(ExportCancel, YesKeepsTheRecordsSoFarBesideDiscardsThePrintoutAndStops)
{
    ExportFixture f("abbruch_ja");
    threeUnits(f);
    FrmZelsap& form = f.form();
    bool pressed = false;
    std::string runCaption;
    // The fixture calls this at each yield inside the run, which is how buttons get pressed while
    // the run is in progress.
    f.yield.setAction([&] {
        // During the second unit's charges: the first unit is complete.
        if (!pressed && form.exportRun().state().UnitCounter == 2) {
            // Set first, because UnitCounter stays 2 over several yields and the callback would
            // otherwise cancel again.
            pressed = true;
            runCaption = f.view.caption(Control::lblPrintRunning);
            // Run mode: only the cancel button and the progress picture.
            EXPECT_FALSE(f.view.visible(Control::cmdOK));
            EXPECT_FALSE(f.view.state(Control::cmdOK).enabled);
            EXPECT_FALSE(f.view.visible(Control::cmdBeenden));
            EXPECT_TRUE(f.view.visible(Control::picLatsch));
            EXPECT_EQ(f.view.defaultButton, Control::cmdDruckenAbbrechen);
            EXPECT_EQ(f.view.state(Control::lblPrintRunning).back, color::DarkBlue);
            form.cmdDruckenAbbrechen_Click();
        }
    });
    form.cmdOK_Click();
    EXPECT_EQ(runCaption, "                  Verarbeitung läuft");
    // Under the name of a stopped run; a printed protocol is not sent.
    EXPECT_FALSE(std::filesystem::exists(f.sapPath()));
    // Only the first unit's record, at 100.00, is in the file named by stoppedRunPath; the plain
    // SAP path is never created.
    EXPECT_EQ(readFile(stoppedRunPath(f.sapPath().string())), "312054711""0000000100,00""0815""1\r\n");
    EXPECT_EQ(form.runOutcome().sapFile, stoppedRunPath(f.sapPath().string()));
    EXPECT_EQ(form.runOutcome().protocolFile, "");
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Verarbeitung durch Anwender abgebrochen"});
    EXPECT_EQ(f.cancel.asked(), 1);
    EXPECT_EQ(count(f.printer, RecordedOperation::Kind::KillDoc), 1u);
    // The counter stays at 2: the second unit was started, but none of its record reached the
    // file.
    EXPECT_EQ(form.exportRun().state().UnitCounter, 2);
    EXPECT_TRUE(f.state.gAbbruch);
    EXPECT_FALSE(f.state.gLaeuft);
    // Idle again: the label says how the run ended, not that it is held.
    EXPECT_EQ(f.view.caption(Control::lblPrintRunning), "Export abgebrochen");
    EXPECT_EQ(f.view.state(Control::lblPrintRunning).back, color::Button);
    EXPECT_EQ(f.view.defaultButton, Control::cmdOK);
    EXPECT_FALSE(f.view.visible(Control::picLatsch));
    EXPECT_TRUE(f.view.visible(Control::cmdOK));
    EXPECT_TRUE(f.view.state(Control::cmdOK).enabled);
    EXPECT_EQ(f.view.focus, Control::inpVonObnr);
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(ExportCancel, NoAndTheCloseBoxGoOnWhereTheRunWas)
{
    // Both No and the dialog's close box (Cancel) must let the run go on; each pass builds a fresh
    // fixture.
    for (const auto answer : {MsgResult::No, MsgResult::Cancel}) {
        ExportFixture f("abbruch_nein");
        f.cancel = ScriptedCancelDialog(answer);
        threeUnits(f);
        FrmZelsap& form = f.form();
        int pressed = 0;
        // pressed+1 matches UnitCounter 1 and then 2, so Esc is pressed once in each of the first
        // two units.
        f.yield.setAction([&] {
            // Esc twice during the run: the dialog is asked twice.
            if (pressed < 2 && form.exportRun().state().UnitCounter == pressed + 1) {
                ++pressed;
                form.Form_KeyDown(KeyEscape);
                EXPECT_EQ(f.view.caption(Control::lblPrintRunning), "                   Verarbeitung läuft");
                EXPECT_EQ(f.view.state(Control::lblPrintRunning).back, color::DarkBlue);
                EXPECT_TRUE(f.view.visible(Control::cmdDruckenAbbrechen));
                EXPECT_FALSE(form.Form_QueryUnload()); // closing is refused while running
            }
        });
        form.cmdOK_Click();
        EXPECT_EQ(f.cancel.asked(), 4);
        EXPECT_EQ(f.sapFile(), "312054711""0000000100,00""0815""1\r\n"
                                "312054712""0000000200,00""0815""1\r\n"
                                "312054713""0000000300,00""0815""1\r\n");
        EXPECT_EQ(f.messages.texts(), std::vector<std::string>{});
        EXPECT_EQ(count(f.printer, RecordedOperation::Kind::KillDoc), 0u);
        // Without a cancel, the printout is ended once with EndDoc and never killed.
        EXPECT_EQ(count(f.printer, RecordedOperation::Kind::EndDoc), 1u);
        EXPECT_FALSE(f.view.visible(Control::cmdDruckenAbbrechen));
        // Idle again: Esc closes the form.
        form.Form_KeyDown(KeyEscape);
        EXPECT_TRUE(form.closed());
    }
}

TEST(ExportRun, ExportColumnSaysJaExactlyForTheLinesWithARecord)
{
    ExportFixture f("ja_nein");
    f.object(105, "2005-03-31");
    f.item(3, "Hauptmiete", 10, "815");
    f.item(4, "Lift", 10, "");
    f.objectItem(105, 3, 1);
    f.objectItem(105, 4, 2);
    f.unit(105, 1, 1);
    f.tenant(105, 1, 1, "Angestellte", "4711");
    f.unit(105, 2, 2);
    f.tenant(105, 2, 1, "Angestellter vorher", "9999"); // former tenant of unit 2
    f.tenant(105, 2, 2, "Fremder Mieter", "");
    for (int be = 1; be <= 2; ++be) {
        f.charge(105, be, 3, 350, 10, "2005-01-01", "2005-12-31");
        f.charge(105, be, 4, 20, 10, "2005-01-01", "2005-12-31");
    }
    f.exportRun().run(f.startOptions);
    EXPECT_EQ(f.sapFile(), "312054711""0000000350,00""0815""1\r\n");
    std::vector<std::string> column;
    // Only the ja/nein texts are kept from the printout, in print order; four lines are printed,
    // two per unit, and only the first, unit 1's item 3, has a record in the SAP file.
    for (const auto& op : f.printer.printedTexts())
        if (op.text == "ja" || op.text == "nein")
            column.push_back(op.text);
    EXPECT_EQ(column, (std::vector<std::string>{"ja", "nein", "nein", "nein"}));
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{});
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(ExportRun, ChangedCheckBoxesAreStoredAndTheGrandTotalsBoxIsCleared)
{
    ExportFixture f("einstellungen");
    f.object(105, "2005-03-31");
    f.item(3, "Hauptmiete", 10, "815");
    FrmZelsap& form = f.form();
    EXPECT_EQ(form.chkLeer, 1);
    EXPECT_EQ(form.AusgabePfad, (f.dir() / "transfer").string() + "/");
    form.chkLeer = 0;
    form.chkEuroAusweisen = 1;
    form.chkGesSummeDrucken = 1;
    form.cmdOK_Click();
    // The run itself clears the grand-totals box after OK.
    EXPECT_EQ(form.chkGesSummeDrucken, 0);
    Recordset r = f.db().openRecordset("SELECT AllgEinstNr, AllgEinstWert FROM AllgEinstellungen ORDER BY AllgEinstNr");
    std::vector<std::string> values;
    for (; !r.eof(); r.moveNext())
        values.push_back(r.field("AllgEinstNr").asText() + "=" + r.field("AllgEinstWert").asText());
    const std::string folder = f.dir().string() + "/";
    // Settings are read back in number order; setting 350 holds the fixture directory, not the
    // transfer folder the form showed before the run.
    EXPECT_EQ(values, (std::vector<std::string>{"10=0", "11=1", "12=0", "13=0", "201=0", "204=0", "350=" + folder}));
    EXPECT_TRUE(f.state.EuroAusweisen);

    // Changing the boxes back in the next run is stored as well.
    form.chkLeer = 1;
    form.chkEuroAusweisen = 0;
    form.cmdOK_Click();
    // In number order, 11 comes first and now reads 0 while 204 reads 1: both flipped from the
    // first run's 11=1 and 204=0.
    r = f.db().openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 204 OR AllgEinstNr = 11"
                             " ORDER BY AllgEinstNr");
    EXPECT_EQ(r.field("AllgEinstWert").asText(), "0");
    r.moveNext();
    EXPECT_EQ(r.field("AllgEinstWert").asText(), "1");
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

TEST(ExportRun, FailedRecordWriteStopsTheRunReportedOnceAndKeepsTheEarlierFile)
{
    ExportFixture f("schreibfehler");
    // An earlier file holding "alt" is written next, so the test can check that a failed run
    // leaves it in place.
    threeUnits(f);
    { std::ofstream(f.sapPath(), std::ios::binary) << "alt\r\n"; }
    // The WriteFaults wrapper takes the place of the fixture's SAP writer, so record writes fail
    // without a real full disk.
    WriteFaults fullDisk(2);
    f.sapWriter = fullDisk.wrapper();
    FrmZelsap& form = f.form();
    form.cmdOK_Click();
    ASSERT_EQ(f.errors.entries.size(), 1u) << testing::PrintToString(entryTexts(f.errors));
    EXPECT_EQ(f.errors.entries[0].number, 57);
    // The location holds the failing routine plus the object, item and VAT-percent context, each
    // line ended by CR LF.
    EXPECT_EQ(f.errors.entries[0].location, "rdnZELSAP, in VoPostenRstTabSchreiben\r\n\r\nObjektsummenverarb: Falsch\r\n"
                                            "ObjNr: 00105\r\nPostenNr: 3\r\nMwstProz: 10\r\n\r\n");
    EXPECT_EQ(form.exportRun().state().UnitCounter, 2); // no unit after the one whose record failed
    EXPECT_EQ(f.sapFile(), "alt\r\n");
    // No scratch file left; the ledger records the failure.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(f.sapPath().parent_path()))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // Only the old file and the ledger remain in the folder, so the partial output was removed
    // rather than renamed.
    EXPECT_EQ(files, (std::vector<std::string>{"wsasap.ledger", "wsasap.txt"}));
    EXPECT_EQ(count(f.printer, RecordedOperation::Kind::KillDoc), 1u);
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{}); // not "abgebrochen" by the user
    EXPECT_FALSE(f.state.gLaeuft);
    // A Failed outcome names the file in its cause, and the idle caption says the export failed.
    EXPECT_EQ(form.runOutcome().art, RunOutcome::Art::Failed);
    EXPECT_NE(form.runOutcome().cause.find("wsasap.txt"), std::string::npos) << form.runOutcome().cause;
    EXPECT_NE(form.runOutcome().text().find("Export fehlgeschlagen"), std::string::npos);
    EXPECT_EQ(f.view.caption(Control::lblPrintRunning), "Export fehlgeschlagen");

    // The next run without the fault writes the whole file.
    fullDisk.reset(0);
    form.cmdOK_Click();
    EXPECT_EQ(form.runOutcome().art, RunOutcome::Art::Done) << testing::PrintToString(entryTexts(f.errors));
    EXPECT_EQ(form.runOutcome().records, 3);
    EXPECT_EQ(f.view.caption(Control::lblPrintRunning), "Export beendet");
    // A click the selection refuses leaves no word of an earlier run.
    form.inpVonObnr = "x";
    form.cmdOK_Click();
    EXPECT_EQ(f.view.caption(Control::lblPrintRunning), "");
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

TEST(ExportRun, NextObjectsFirstPageCarriesNoTotalsContinuationNote)
{
    ExportFixture f("zwei_objekte");
    f.item(3, "Hauptmiete", 10, "815");
    for (int obj : {105, 106}) {
        f.object(obj, "2005-03-31");
        f.objectItem(obj, 3, 1);
        f.unit(obj, 1, 1);
        f.tenant(obj, 1, 1, "Mieter " + std::to_string(obj), std::to_string(obj));
        f.charge(obj, 1, 3, 100, 10, "2005-01-01", "2005-12-31");
    }
    f.exportRun().run(f.startOptions);

    // Counts text operations equal to the continuation note over all pages; zero means the second
    // object's first page does not carry it on from the first object.
    int pagesWithHint = 0;
    for (const auto& op : f.printer.operations())
        pagesWithHint += op.kind == RecordedOperation::Kind::Text && op.text == "Fortsetzung Objekt-Summenzeilen";
    EXPECT_EQ(pagesWithHint, 0);
    // Each object gives one record of 100.00, in object order.
    EXPECT_EQ(f.sapFile(), "31205105""0000000100,00""0815""1\r\n"
                            "31205106""0000000100,00""0815""1\r\n");
}

} // namespace
} // namespace zelsap::test
