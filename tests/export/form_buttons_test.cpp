// What the export form's buttons do to the run: the period of a dialog is
// the period the run exports, the period buttons show one state, and the
// buttons into the host's programs fill what the form selects by, or say
// plainly which program is missing.
#include "export/support/export_fixture.h"
#include "support/files.h"

#include "dialogs/period_dialog.h"
#include "export/host_programs.h"
#include "ui/selection_program.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

using End = ScriptedPeriodDialog::End;

// One employee in object 105 (status month 03.05) with a February charge
// of 200.00 and one of 350.00 from March.
void februaryAndMarch(ExportFixture& f)
{
    f.employee({.charged = false});
    f.charge(105, 12, 3, 200, 10, "2005-02-01", "2005-02-28");
    f.charge(105, 12, 3, 350, 10, "2005-03-01", "2005-12-31");
}

bool exported(ExportFixture& f, const char* amount) { return contains(f.sapFile().value_or(""), amount); }

TEST(PeriodButtons, TheMonthOfTheDialogIsTheMonthTheRunExports)
{
    ExportFixture f("periode_monat");
    februaryAndMarch(f);
    ScriptedPeriodDialog period;
    period.script({{"02.05", "", End::OK}});
    f.periodDialog = &period;
    FrmZelsap& form = f.form();

    form.cmdMonatAuswahl_Click();
    EXPECT_EQ(form.periodMode, PeriodOption::MonthSelection);
    EXPECT_EQ(f.view.state(Control::optZliMonAusw).value, 1);
    EXPECT_EQ(form.inpAuswPeriode, "02.05");
    EXPECT_EQ(f.view.caption(Control::inpAuswPeriode), "02.05");
    EXPECT_TRUE(f.view.visible(Control::inpAuswPeriode));
    EXPECT_EQ(f.view.caption(Control::frmZELSAP), "SAP Export   P E R I O D E - A U S W A H L  02.05");
    form.cmdOK_Click();
    EXPECT_TRUE(exported(f, "0000000200,00")) << f.sapFile().value_or("");
    EXPECT_FALSE(exported(f, "0000000350,00")) << f.sapFile().value_or("");

    // Ended, the button gives back the standard mode: each object's own month.
    form.cmdMonatAuswahl_Click();
    EXPECT_EQ(form.periodMode, PeriodOption::Standard);
    EXPECT_EQ(f.view.state(Control::OptZliStandard).value, 1);
    EXPECT_FALSE(f.view.visible(Control::inpAuswPeriode));
    EXPECT_EQ(f.view.caption(Control::frmZELSAP), "SAP Export");
    form.cmdOK_Click();
    EXPECT_TRUE(exported(f, "0000000350,00")) << f.sapFile().value_or("");
}

TEST(PeriodButtons, ButtonsColoursAndCaptionShowOneState)
{
    ExportFixture f("periode_zustand");
    februaryAndMarch(f);
    ScriptedPeriodDialog period;
    period.script({{"01.05", "03.05", End::OK}, {"02.05", "", End::OK}});
    f.periodDialog = &period;
    FrmZelsap& form = f.form();
    const auto button = [&](Control k) {
        return f.view.caption(k) + (f.view.state(k).back == color::LightRed ? " (rot)" : "");
    };

    form.cmdVonBisPeriodeAusw_Click();
    EXPECT_EQ(button(Control::cmdVonBisPeriodeAusw), "Periode Auswahl beenden (rot)");
    EXPECT_EQ(form.periodMode, PeriodOption::PeriodRange);
    EXPECT_EQ(form.inpAuswPeriodeBis, "03.05");
    EXPECT_EQ(f.view.caption(Control::frmZELSAP), "SAP Export   P E R I O D E - A U S W A H L  01.05 - 03.05");

    // The other button does what its caption says: it opens its dialog, and
    // the month chosen there takes the place of the pressed one's period.
    form.cmdMonatAuswahl_Click();
    EXPECT_EQ(button(Control::cmdVonBisPeriodeAusw), "Periode Auswahl");
    EXPECT_EQ(f.view.state(Control::cmdVonBisPeriodeAusw).back, color::Button);
    EXPECT_EQ(button(Control::cmdMonatAuswahl), "Periode Auswahl beenden (rot)");
    EXPECT_EQ(form.periodMode, PeriodOption::MonthSelection);
    EXPECT_EQ(f.view.caption(Control::frmZELSAP), "SAP Export   P E R I O D E - A U S W A H L  02.05");

    // A chosen month stops being the button's once the clerk picks another
    // option; the caption follows what the run will take.
    form.optZliPeriodeAusw_Click();
    EXPECT_EQ(button(Control::cmdMonatAuswahl), "Monats- Auswahl");
    form.inpAuswPeriodeBis = "";
    form.inpAuswPeriodeBis_Change();
    EXPECT_EQ(f.view.caption(Control::frmZELSAP), "SAP Export");
    form.inpAuswPeriodeBis = "03.05";
    form.inpAuswPeriodeBis_Change();
    EXPECT_EQ(f.view.caption(Control::frmZELSAP), "SAP Export   P E R I O D E - A U S W A H L  02.05 - 03.05");
    form.cmdOK_Click();
    // February and March in one record.
    EXPECT_TRUE(exported(f, "0000000550,00")) << f.sapFile().value_or("");
}

TEST(HostButtons, TheAccountFormsSelectionHelpFillsAnAccountNumber)
{
    ExportFixture f("konto_auswahl");
    februaryAndMarch(f);
    f.account(1000, 105, 12);
    f.variant = ExportForm::frmBeSAP;
    // The account 1000 names object 105, unit 12.
    f.siblings.add(SelectionProgramName,
                   [] { return std::make_unique<ScriptedSelectionProgram>(SelectionResult{105, 12, 1000}); });
    FrmZelsap& form = f.form();
    const auto range = [&] {
        return form.inpVonObnr + "-" + form.inpBisObnr + "/" + form.inpVonBenr + "-" + form.inpBisBenr;
    };
    // Each button fills what its caption names: the object button the
    // account with all its units, the unit button the chosen row's unit.
    form.cmdObjAusw_Click();
    EXPECT_EQ(range(), "1000-1000/1-9999");
    form.inpVonObnr = form.inpBisObnr = "0";
    form.Form_KeyDown(KeyF2);
    EXPECT_EQ(range(), "1000-1000/12-12");
    EXPECT_EQ(f.view.caption(Control::inpVonObnr), "1000");
    form.cmdOK_Click();
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(form.exportRun().sapBalance().records, 1);
}

TEST(HostButtons, AMissingMasterDataProgramIsNamedInPlainGerman)
{
    ExportFixture f("stamm_fehlt");
    FrmZelsap& form = f.form();
    form.cmdBeStamm_Click();
    form.cmdMandStamm_Click();
    form.cmdPoStamm_Click();
    const std::pair<const char*, const char*> expected[] = {
        {"BE-Stamm", "rdnBeStamm"}, {"Mandantendaten Stamm", "rdnMandStamm"}, {"Posten Stamm", "rdnPoSlStamm"}};
    ASSERT_EQ(f.errors.entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& report = f.errors.entries[i];
        EXPECT_EQ(report.number, CannotCreateObject);
        EXPECT_EQ(report.description.rfind(std::string("Das Programm ") + expected[i].first
                                                + " ist auf diesem Arbeitsplatz nicht eingerichtet.",
                                            0),
                  0u)
            << report.description;
        EXPECT_NE(report.description.find(std::string("\"") + expected[i].second + "\""), std::string::npos);
        EXPECT_EQ(report.description.find("ActiveX"), std::string::npos);
    }
}

} // namespace
} // namespace zelsap::test
