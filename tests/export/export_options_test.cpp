#include "export/export_options.h"
#include "export/support/export_fixture.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

std::string einstellung(ExportFixture& f, int nummer)
{
    Recordset r = f.db().openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = "
                                       + std::to_string(nummer));
    return r.eof() ? "<fehlt>" : r.field("AllgEinstWert").asText();
}

TEST(ExportOptions, EachOptionReachesItsOwnRunOptionAndUnsetBoxesKeepTheStoredSetting)
{
    struct Case {
        ExportOptions::Mode modus;
        PeriodOption auswahl;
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
        start.dispatchAddress = 1; // as a stored setting would have ticked it
        ExportOptions o;
        o.modus = c.modus;
        o.vonObjekt = "105";
        o.bisObjekt = "107";
        o.monatVon = "01.05";
        o.monatBis = "03.05";
        o.probelauf = true;
        o.controlTotals = true;
        o.datei = "lohn.txt";
        // Alternating values, so that two options swapped show.
        o.gesamtSummen = true;
        o.euro = false;
        o.bsst = true;
        o.leer = false;
        o.invoiceDuplicate = true;
        const RunOptions r = exportRunOptions(o, start, run, f.state, false);

        EXPECT_EQ(r.period, c.auswahl);
        EXPECT_EQ(r.fromNumber, "105");
        EXPECT_EQ(r.toNumber, "107");
        EXPECT_EQ(r.periodFrom, "01.05");
        EXPECT_EQ(r.periodTo, "03.05");
        EXPECT_TRUE(r.trial);
        EXPECT_TRUE(f.state.PrintControlTotals);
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
    const std::string vorher = einstellung(f, 12);
    ExportOptions o;
    o.postenNr = !f.state.PoNrDrucken;
    o.bisObjekt = "99999";
    const RunOptions r = exportRunOptions(o, f.startOptions, run, f.state, false);
    EXPECT_EQ(f.state.PoNrDrucken, *o.postenNr);
    EXPECT_EQ(einstellung(f, 12), vorher);

    run.run(r);
    EXPECT_EQ(run.sapBalance().saetze, 1);
    EXPECT_EQ(einstellung(f, 12), *o.postenNr ? "1" : "0");
}

TEST(ExportOptions, FolderGoesToTheSharedStateOnlyForTheObjectFormOfAServerClient)
{
    struct Case {
        ExportForm form;
        const char* db;
        bool vorab;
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
        state.gLokalerOrdner = "vorher";
        ExportOptions o;
        o.ausgabeOrdner = "/ausgabe";
        EXPECT_EQ(presetOutputFolder(o, c.form, state), c.vorab);
        EXPECT_EQ(state.gLokalerOrdner, c.vorab ? "/ausgabe" : "vorher");
    }
}

TEST(ExportOptions, FolderOfTheAccountFormIsTakenAsItsPathButtonTakesIt)
{
    ExportFixture f("optionen_ordner");
    std::filesystem::create_directories(f.dir() / "ausgabe");
    f.variant = ExportForm::frmBeSAP;
    ExportRun& run = f.exportRun();
    ExportOptions o;
    o.ausgabeOrdner = (f.dir() / "ausgabe").string();
    const RunOptions r =
        exportRunOptions(o, f.startOptions, run, f.state, presetOutputFolder(o, ExportForm::frmBeSAP, f.state));
    EXPECT_EQ(r.folder, o.ausgabeOrdner + "/");
    EXPECT_EQ(r.settingsToStore.at(350), o.ausgabeOrdner + "/");

    // Taken before the run opened, the folder stays as the opened run found it.
    const RunOptions vorab = exportRunOptions(o, f.startOptions, run, f.state, true);
    EXPECT_EQ(vorab.folder, f.startOptions.folder);
    EXPECT_TRUE(vorab.settingsToStore.empty());
}

} // namespace
} // namespace zelsap::test
