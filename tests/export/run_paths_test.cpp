// The window and the command line hand the same options to the run: what
// they write and print must not depend on which of them asked.
#include "export/export_options.h"
#include "export/support/export_fixture.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// Two objects, one with two rows of one item at different rates, the
// other with a tenant whose VAT is not shown: not the demo client.
void twoObjects(ExportFixture& f)
{
    f.object(105, "2005-03-31");
    f.object(107, "2005-03-31");
    f.item(3, "Hauptmiete", 10, "815");
    f.item(4, "Lift", 20, "816");
    f.objectItem(105, 3, 1);
    f.objectItem(105, 4, 2);
    f.objectItem(107, 3, 1);
    f.unit(105, 1, 1);
    f.tenant(105, 1, 1, "Huber Anna", "4711");
    // Object 105 charges 350 for item 3 from January.
    f.charge(105, 1, 3, 350, 10, "2005-01-01", "2005-12-31");
    f.charge(105, 1, 4, 100, 10, "2005-01-01", "2005-12-31");
    // A second item-4 row from February at 20 % gives one item at two rates.
    f.charge(105, 1, 4, 50, 20, "2005-02-01", "2005-12-31");
    f.unit(107, 2, 1);
    // Object 107's tenant differs in the trailing arguments.
    f.tenant(107, 2, 1, "Berger Karl", "4712", 1, 10, 0);
    f.charge(107, 2, 3, 420, 10, "2005-01-01", "2005-12-31");
}

std::vector<std::string> printed(const ExportFixture& f)
{
    std::vector<std::string> texts;
    for (const auto& op : f.printer.printedTexts())
        texts.push_back(op.text);
    return texts;
}

TEST(RunPaths, TheWindowAndTheCommandLineWriteAndPrintTheSameForTheSameOptions)
{
    struct Fall {
        const char* name;
        ExportOptions::Mode mode;
        const char* month;
        const char* monthTo;
    };
    const Fall cases[] = {
        {"standard", ExportOptions::Mode::Standard, "", ""},
        {"monat", ExportOptions::Mode::Month, "03.05", ""},
        {"periode", ExportOptions::Mode::Period, "01.05", "03.05"},
    };
    for (const Fall& fall : cases) {
        SCOPED_TRACE(fall.name);
        // This fixture is driven through the form's controls, as a clerk would.
        ExportFixture window(std::string("wege_fenster_") + fall.name);
        twoObjects(window);
        FrmZelsap& form = window.form();
        switch (fall.mode) {
        case ExportOptions::Mode::Standard: form.OptZliStandard_Click(); break;
        case ExportOptions::Mode::Month: form.optZliMonAusw_Click(); break;
        case ExportOptions::Mode::Period: form.optZliPeriodeAusw_Click(); break;
        }
        form.inpAuswPeriode = fall.month;
        form.inpAuswPeriodeBis = fall.monthTo;
        form.chkGesSummeDrucken = 1;
        form.chkVersandadrDrucken = 1;
        form.cmdOK_Click();

        // This separate fixture is driven by ExportOptions converted through exportRunOptions, as
        // on the command line.
        ExportFixture command(std::string("wege_befehl_") + fall.name);
        twoObjects(command);
        ExportRun& run = command.exportRun();
        ExportOptions o;
        // The range 0 to 99999 covers both objects.
        o.fromObject = "0";
        o.toObject = "99999";
        o.mode = fall.mode;
        o.monthFrom = fall.month;
        o.monthTo = fall.monthTo;
        // Grand totals and shipping address match the two check boxes ticked on the form.
        o.grandTotals = true;
        o.shippingAddress = true;
        run.run(exportRunOptions(o, command.startOptions, run, command.state, false));

        ASSERT_EQ(form.runOutcome().art, RunOutcome::Art::Done) << form.runOutcome().text();
        // Both paths must produce the same closing message, SAP file, printed protocol and message
        // texts.
        EXPECT_EQ(run.outcome().text(), form.runOutcome().text());
        ASSERT_TRUE(window.sapFile());
        EXPECT_EQ(command.sapFile(), window.sapFile());
        EXPECT_FALSE(printed(window).empty());
        EXPECT_EQ(printed(command), printed(window));
        EXPECT_EQ(command.messages.texts(), window.messages.texts());
    }
}

TEST(RunPaths, ARefusedRunNamesTheFieldAtFaultAndWritesNothing)
{
    struct Fall {
        const char* name;
        const char* from;
        const char* to;
        PeriodOption period;
        const char* month;
        const char* monthTo;
        Control field;
    };
    // Each case breaks one field. Examples: "1a" is not a number, 1234567890 is too long, 13.05 is
    // no month. An inverted range blames the start field. A range with no objects also blames the
    // start field.
    const Fall cases[] = {
        {"von keine Zahl", "1a", "9", PeriodOption::Standard, "", "", Control::inpVonObnr},
        {"bis zu lang", "1", "1234567890", PeriodOption::Standard, "", "", Control::inpBisObnr},
        {"bis kleiner von", "9", "1", PeriodOption::Standard, "", "", Control::inpVonObnr},
        {"Monat leer", "0", "9", PeriodOption::MonthSelection, "", "", Control::inpAuswPeriode},
        {"bis kein Monat", "0", "9", PeriodOption::PeriodRange, "01.05", "13.05",
         Control::inpAuswPeriodeBis},
        {"bis vor von", "0", "9", PeriodOption::PeriodRange, "03.05", "01.05", Control::inpAuswPeriode},
        {"keine Objekte", "900", "901", PeriodOption::Standard, "", "", Control::inpVonObnr},
    };
    // One fixture and run serve every case. Each case is refused before writing, so nothing
    // carries over.
    ExportFixture f("wege_verweigert");
    twoObjects(f);
    ExportRun& run = f.exportRun();
    for (const Fall& fall : cases) {
        SCOPED_TRACE(fall.name);
        RunOptions o = f.startOptions;
        o.fromNumber = fall.from;
        o.toNumber = fall.to;
        o.period = fall.period;
        o.periodFrom = fall.month;
        o.periodTo = fall.monthTo;
        const RunOutcome& outcome = run.run(o);
        EXPECT_EQ(outcome.art, RunOutcome::Art::NotStarted);
        EXPECT_EQ(outcome.exitStatus(), 1);
        // The run reports which control to focus.
        EXPECT_EQ(run.fieldAtFault(), fall.field);
        // No SAP file may appear for a refused run.
        EXPECT_FALSE(f.sapFile());
    }
}

} // namespace
} // namespace zelsap::test
