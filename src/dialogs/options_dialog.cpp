/*
 * Loads and stores setting 12 through the dialog's own data source and passes the results to the
 * shared state. Each database action is a Procedure step reported under the dialog's location.
 */
#include "dialogs/options_dialog.h"

#include "data/settings_rows.h"

namespace zelsap {

void OptionsDialog::AeSelect()
{
    Procedure p(errors_, "rdnZELSAP, frmZELSAPOptionen, in AeSelect");
    // A failed step stops the load, so the box stays false and matches loadedValue_.
    if (!p.step([&] { selectSettingRow(aeData_, 12); }))
        return;
    if (!p.step([&] { FindSetting(aeData_, 12, aeData_.databaseName()); }))
        return;
    p.step([&] {
        chkPoNrDrucken = SettingAsNumber(aeData_.recordset().field("AllgEinstWert")) != 0;
        // Remembered so that AeUpdateCheck writes only a value the clerk changed.
        loadedValue_ = chkPoNrDrucken;
    });
}

void OptionsDialog::AeUpdateCheck()
{
    Procedure p(errors_, "rdnZELSAP, frmZELSAPOptionen, in AeUpdateCheck");
    if (chkPoNrDrucken != loadedValue_)
        p.step([&] { WriteSetting(aeData_, 12, std::string(chkPoNrDrucken ? "1" : "0")); });
    // PoNrDrucken is re-read from the record even when nothing was written; without a row 12 it
    // keeps its previous value.
    p.step([&] {
        Recordset& r = aeData_.recordset();
        r.findFirst("AllgEinstNr = 12");
        if (!r.noMatch())
            state_.PoNrDrucken = SettingAsNumber(r.field("AllgEinstWert")) != 0;
    });
}

void OptionsDialog::cmdHilfe_Click(OnlineHelp& help)
{
    if (help.HilfeAufrufChk(state_.gAufrufParameter[7]))
        help.ShowHelp(state_.gHilfeKontexte[30]);
}

void OptionsDialog::close()
{
    // OK, Cancel and QueryUnload all end here; the flag makes the write and the copy happen once.
    if (closed_)
        return;
    AeUpdateCheck();
    // The control-totals choice goes only into the shared state, never into the database.
    state_.PrintControlTotals = chkControlTotals;
    closed_ = true;
}

} // namespace zelsap
