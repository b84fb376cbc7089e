/*
 * Checks how exportRunOptions turns the form's ExportOptions into the RunOptions of a run. Each
 * mode maps to its own PeriodOption, and each box or text reaches a field of its own. The
 * item-number choice changes shared state at once but is stored only when the run starts.
 * presetOutputFolder decides whether the folder goes into SharedState before the run opens; when
 * that flag is passed as true, the returned folder stays as the start options had it and nothing
 * is queued for storing.
 */
#include "export/export_options.h"
#include "export/support/export_fixture.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// Reads one stored setting by number straight from the database; "<fehlt>" marks a missing row, so
// a check tells absence apart from an empty value.
std::string setting(ExportFixture& f, int number)
{
    Recordset r = f.db().openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = "
                                       + std::to_string(number));
    return r.eof() ? "<fehlt>" : r.field("AllgEinstWert").asText();
}

TEST(ExportOptions, EachOptionReachesItsOwnRunOptionAndUnsetBoxesKeepTheStoredSetting)
{
    struct Case {
        ExportOptions::Mode mode;
        PeriodOption selection;
    };
    const Case cases[] = {
        {ExportOptions::Mode::Standard, PeriodOption::Standard},
        {ExportOptions::Mode::Month, PeriodOption::MonthSelection},
        {ExportOptions::Mode::Period, PeriodOption::PeriodRange},
    };
    ExportFixture f("optionen_felder");
    ExportRun& run = f.exportRun();
    for (const Case& c : cases) {
        RunOptions start = f.startOptions;
        // The ExportOptions never set this box, so the expected 1 at the end shows that an unset
        // box keeps the start value.
        start.dispatchAddress = 1; // as a stored setting would have ticked it
        ExportOptions o;
        o.mode = c.mode;
        o.fromObject = "105";
        o.toObject = "107";
        o.monthFrom = "01.05";
        o.monthTo = "03.05";
        o.trialRun = true;
        o.controlTotals = true;
        o.file = "lohn.txt";
        // Alternating values, so that two options swapped show.
        o.grandTotals = true;
        o.euro = false;
        o.bsst = true;
        o.leer = false;
        o.invoiceDuplicate = true;
        const RunOptions r = exportRunOptions(o, start, run, f.state, false);

        EXPECT_EQ(r.period, c.selection);
        EXPECT_EQ(r.fromNumber, "105");
        EXPECT_EQ(r.toNumber, "107");
        EXPECT_EQ(r.periodFrom, "01.05");
        EXPECT_EQ(r.periodTo, "03.05");
        EXPECT_TRUE(r.trial);
        EXPECT_TRUE(f.state.PrintControlTotals);
        // Comparing the six flags as one int vector reports them all together when one is off.
        EXPECT_EQ((std::vector<int>{r.grandTotals, r.euro, r.separateBlocks, r.emptyFixedTerm, r.invoiceDuplicate,
                                    r.dispatchAddress}),
                  (std::vector<int>{1, 0, 1, 0, 1, 1}));
        EXPECT_EQ(r.sapPath(), start.folder + "lohn.txt");
    }
}

TEST(ExportOptions, ItemNumbersHoldForTheRunAndAreStoredOnlyWhenItStarts)
{
    ExportFixture f("optionen_posten_nr");
    f.employee();
    ExportRun& run = f.exportRun();
    const std::string before = setting(f, 12);
    ExportOptions o;
    // The current state is inverted, so the check below passes only if the option was really
    // applied, whatever the fixture's default is.
    o.postenNr = !f.state.PoNrDrucken;
    o.toObject = "99999";
    const RunOptions r = exportRunOptions(o, f.startOptions, run, f.state, false);
    EXPECT_EQ(f.state.PoNrDrucken, *o.postenNr);
    EXPECT_EQ(setting(f, 12), before);

    run.run(r);
    EXPECT_EQ(run.sapBalance().records, 1);
    EXPECT_EQ(setting(f, 12), *o.postenNr ? "1" : "0");
}

TEST(ExportOptions, FolderGoesToTheSharedStateOnlyForTheObjectFormOfAServerClient)
{
    struct Case {
        ExportForm form;
        const char* db;
        bool upfront;
    };
    const Case cases[] = {
        {ExportForm::frmZELSAP, "postgresql://host/mandant", true},
        {ExportForm::frmZELSAP, "/daten/mandant.db", false},
        {ExportForm::frmBeSAP, "postgresql://host/mandant", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        SharedState state;
        state.gDbName = c.db;
        state.gLocalFolder = "vorher";
        ExportOptions o;
        o.outputFolder = "/ausgabe";
        // Only frmZELSAP with a server connection string presets the folder; a file path, or the
        // frmBeSAP form, leaves gLocalFolder at "vorher".
        EXPECT_EQ(presetOutputFolder(o, c.form, state), c.upfront);
        EXPECT_EQ(state.gLocalFolder, c.upfront ? "/ausgabe" : "vorher");
    }
}

TEST(ExportOptions, FolderOfTheAccountFormIsTakenAsItsPathButtonTakesIt)
{
    ExportFixture f("optionen_ordner");
    std::filesystem::create_directories(f.dir() / "ausgabe");
    f.variant = ExportForm::frmBeSAP;
    ExportRun& run = f.exportRun();
    ExportOptions o;
    o.outputFolder = (f.dir() / "ausgabe").string();
    const RunOptions r =
        exportRunOptions(o, f.startOptions, run, f.state, presetOutputFolder(o, ExportForm::frmBeSAP, f.state));
    // The folder comes back with a trailing slash, and the same text is queued under setting 350
    // to be stored.
    EXPECT_EQ(r.folder, o.outputFolder + "/");
    EXPECT_EQ(r.settingsToStore.at(350), o.outputFolder + "/");

    // Taken before the run opened, the folder stays as the opened run found it.
    const RunOptions upfront = exportRunOptions(o, f.startOptions, run, f.state, true);
    EXPECT_EQ(upfront.folder, f.startOptions.folder);
    EXPECT_TRUE(upfront.settingsToStore.empty());
}

} // namespace
} // namespace zelsap::test
