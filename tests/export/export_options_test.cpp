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

TEST(ExportOptions, EachOptionReachesItsOwnControlAndUnsetBoxesKeepTheStoredSetting)
{
    struct Case {
        ExportOptions::Modus modus;
        PeriodenOption auswahl;
    };
    const Case cases[] = {
        {ExportOptions::Modus::Standard, PeriodenOption::Standard},
        {ExportOptions::Modus::Monat, PeriodenOption::Monatsauswahl},
        {ExportOptions::Modus::Periode, PeriodenOption::Periodenauswahl},
    };
    ExportFixture f("optionen_felder");
    for (const Case& c : cases) {
        FrmZelsap& form = f.neuesForm();
        form.chkVersandadrDrucken = 1; // as a stored setting would have ticked it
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
        o.rechnungsDuplikat = true;
        applyExportOptions(o, form, f.state, f.eingabe, false);

        EXPECT_EQ(form.periodenAuswahl, c.auswahl);
        EXPECT_EQ(form.inpVonObnr, "105");
        EXPECT_EQ(form.inpBisObnr, "107");
        EXPECT_EQ(form.inpAuswPeriode, "01.05");
        EXPECT_EQ(form.inpAuswPeriodeBis, "03.05");
        EXPECT_EQ(form.chkProbelauf, 1);
        EXPECT_TRUE(f.state.KontrollsummenDrucken);
        EXPECT_EQ((std::vector<int>{form.chkGesSummeDrucken, form.chkEuroAusweisen, form.chkBSSTSeperat, form.chkLeer,
                                    form.chkZLalsRE, form.chkVersandadrDrucken}),
                  (std::vector<int>{1, 0, 1, 0, 1, 1}));
        EXPECT_EQ(form.ausgabePfadText(), form.AusgabePfad + "lohn.txt");
    }
}

TEST(ExportOptions, ItemNumbersHoldForTheRunAndAreStoredOnlyWhenItStarts)
{
    ExportFixture f("optionen_posten_nr");
    f.employee();
    FrmZelsap& form = f.form();
    const std::string vorher = einstellung(f, 12);
    ExportOptions o;
    o.postenNr = !f.state.PoNrDrucken;
    applyExportOptions(o, form, f.state, f.eingabe, false);
    EXPECT_EQ(f.state.PoNrDrucken, *o.postenNr);
    EXPECT_EQ(einstellung(f, 12), vorher);

    form.cmdOK_Click();
    EXPECT_EQ(form.sapBilanz().saetze, 1);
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

TEST(ExportOptions, FolderOfTheAccountFormIsTheAnswerToItsPathQuestion)
{
    ExportFixture f("optionen_ordner");
    std::filesystem::create_directories(f.dir() / "ausgabe");
    f.variante = ExportForm::frmBeSAP;
    FrmZelsap& form = f.form();
    ExportOptions o;
    o.ausgabeOrdner = (f.dir() / "ausgabe").string();
    applyExportOptions(o, form, f.state, f.eingabe, presetOutputFolder(o, ExportForm::frmBeSAP, f.state));
    ASSERT_EQ(f.eingabe.asked().size(), 1u);
    EXPECT_EQ(form.AusgabePfad, o.ausgabeOrdner + "/");

    // Taken before the load, the folder is not asked for again.
    FrmZelsap& neu = f.neuesForm();
    f.eingabe = ScriptedInputBox();
    applyExportOptions(o, neu, f.state, f.eingabe, true);
    EXPECT_TRUE(f.eingabe.asked().empty());
}

} // namespace
} // namespace zelsap::test
