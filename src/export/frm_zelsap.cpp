/*
 * Builds the export form from its host's ports and handles its load, keys, closing, help and
 * options button. The constructor wires the ExportRun to the host's ports plus the form's own
 * FormRunDisplay, then takes the FormVariant from that run. period_ and hostButtons_ are then
 * built from that variant, which relies on the members being declared in the order u_, display_,
 * run_, variant_, period_, hostButtons_. Form_Load fills the controls from the RunOptions that
 * run_.open() returns. Escape, the close button and the window's close all end in
 * Form_QueryUnload, which refuses while a run is going.
 */
#include "export/frm_zelsap.h"

#include "common/error_reporter.h"
#include "common/online_help.h"
#include "component/entry_parameters.h"
#include "component/shared_state.h"
#include "data/data_source.h"
#include "dialogs/options_dialog.h"
#include "export/export_form_view.h"
#include "protocol/printer_selection.h"
#include "values/format.h"

namespace zelsap {

// period_ and hostButtons_ get references to the form's own control values (periodMode, the period
// strings and the four range strings), so whatever they choose lands directly in these members.
FrmZelsap::FrmZelsap(ExportFormHost environment)
    : u_(environment), display_(u_.view), run_(RunPorts{
                        .state = u_.state,
                        .engine = u_.engine,
                        .vat = u_.vat,
                        .errors = u_.errors,
                        .messages = u_.messages,
                        .yield = u_.yield,
                        .printer = u_.printer,
                        .fonts = u_.fonts,
                        .display = display_,
                        .form = u_.form,
                        .sapWriter = u_.sapWriter,
                        .outputPair = u_.outputPair,
                    }),
      variant_(run_.variant()),
      period_({periodMode, inpAuswPeriode, inpAuswPeriodeBis}, u_.view, u_.state, u_.messages,
              u_.periodDialog, variant_.program()),
      hostButtons_({inpVonObnr, inpBisObnr, inpVonBenr, inpBisBenr}, u_.view, u_.state, u_.errors, u_.siblings,
                   variant_)
{
}

FrmZelsap::~FrmZelsap() = default;

void FrmZelsap::Form_Initialize() { u_.state.gFehlerOrt = variant_.program(); }

void FrmZelsap::Form_Load()
{
    SharedState& s = u_.state;
    // Errors raised inside p.step are reported under the location "rdn<kuerzel>, in Form_Load".
    Procedure p(run_.reporter(), variant_.location("Form_Load"));
    // gFormGeladen stays false until the end of the load, so HilfeKontextSetzen does not read the
    // help contexts while they are still loading.
    s.gFormGeladen = false;
    s.gParameterLaden = true;
    // An unusable help-context table is passed over without a report.
    try {
        LoadHelpContexts(s);
    } catch (const RuntimeError&) {
    }
    s.gParameterLaden = false;
    // run_.open() supplies the file name, folder and checkbox values shown below.
    const RunOptions o = run_.open();
    u_.view.setVisible(Control::picLatsch, false);
    u_.view.setVisible(Control::cmdDruckenAbbrechen, false);
    u_.view.setVisible(Control::cmdBeenden, true);
    u_.view.setCaption(Control::lblObjNr, "00000");
    u_.view.setCaption(Control::lblBeNr, "0000");
    p.step([&] { u_.view.setCaption(Control::lblAuswMonStatus, Format(s.gStatusMonat, "mm.yyyy")); });
    txt_dateiname = o.fileName;
    AusgabePfad = o.folder;
    // Only frmBeSAP relabels the range fields, with "Konto-Nr"; frmZELSAP keeps the label as it
    // is.
    if (variant_.accounts())
        u_.view.setCaption(Control::Label7, variant_.range);
    u_.view.setCaption(Control::txt_dateiname, txt_dateiname);
    // "Ausgabedatei:" names the file the run will write from the start,
    // not only its folder.
    txt_dateiname_Change();
    chkGesSummeDrucken = o.grandTotals;
    chkVersandadrDrucken = o.dispatchAddress;
    chkEuroAusweisen = o.euro;
    chkBSSTSeperat = o.separateBlocks;
    chkLeer = o.emptyFixedTerm;
    // chkZLalsRE is not taken from the options, so it shows its current member value, which is 0
    // on the first load.
    showKontrollkaestchen();
    // Every load starts in standard period mode, whatever mode was chosen before.
    periodMode = PeriodOption::Standard;
    u_.view.setValue(Control::OptZliStandard, 1);
    period_.showFields();
    // Both the selection and the combo box are needed; batch runs have neither and skip the
    // printer list.
    if (u_.printerSelection && u_.cmbPrinter)
        p.step([&] { u_.printerSelection->DruckerListeFuellen(*u_.cmbPrinter, s.gAufrufParameter); });
    s.gFormGeladen = true;
    display_.MauszeigerNormal();
}

void FrmZelsap::showKontrollkaestchen()
{
    const std::pair<Control, std::int16_t> boxen[] = {
        {Control::chkGesSummeDrucken, chkGesSummeDrucken}, {Control::chkEuroAusweisen, chkEuroAusweisen},
        {Control::chkVersandadrDrucken, chkVersandadrDrucken}, {Control::chkBSSTSeperat, chkBSSTSeperat},
        {Control::chkLeer, chkLeer}, {Control::chkZLalsRE, chkZLalsRE}};
    for (const auto& [box, value] : boxen)
        u_.view.setValue(box, value);
}

void FrmZelsap::HilfeKontextSetzen()
{
    if (u_.state.gFormGeladen)
        helpContext_ = u_.state.gHilfeKontexte[30];
}

void FrmZelsap::cmdHilfe_Click()
{
    HilfeKontextSetzen();
    if (u_.help && u_.help->HilfeAufrufChk(u_.state.gAufrufParameter[7]))
        u_.help->ShowHelp(helpContext_);
}

void FrmZelsap::Form_KeyDown(int keyCode, int)
{
    // F1 opens help, F2 opens the unit selection, and Escape cancels a running export or otherwise
    // closes the form.
    if (keyCode == KeyF1) {
        cmdHilfe_Click();
        return;
    }
    if (keyCode == KeyF2) {
        cmdBeAusw_Click();
        return;
    }
    if (keyCode != KeyEscape)
        return;
    if (u_.state.gLaeuft)
        cmdDruckenAbbrechen_Click();
    else
        cmdBeenden_Click();
}

bool FrmZelsap::Form_QueryUnload()
{
    // While a run is going, a close request cancels it and returns false, so the window stays open
    // and closed_ stays false.
    if (u_.state.gLaeuft) {
        cmdDruckenAbbrechen_Click();
        return false;
    }
    closed_ = true;
    return true;
}

// The result is dropped; closed_ tells whether the close went through.
void FrmZelsap::cmdBeenden_Click() { Form_QueryUnload(); }

void FrmZelsap::txt_dateiname_Change()
{
    // The folder and the file name are joined with no separator added.
    u_.view.setCaption(Control::lblEzPfadName, AusgabePfad + txt_dateiname);
}

void FrmZelsap::cmdOptionen_Click()
{
    // There is no options dialog on frmBeSAP, nor without an options dialog port.
    if (!u_.optionsDialog || variant_.accounts())
        return;
    const DataSource& settings = run_.settings().source();
    // The dialog gets its own "AeData" source, pointed at the same database and connect string as
    // the settings source.
    DataSource aeData(u_.engine, "AeData");
    aeData.setDatabaseName(settings.databaseName());
    aeData.setConnect(settings.connect());
    OptionsDialog dialog(u_.state, aeData, run_.reporter());
    // The dialog is loaded before it is presented and unloaded after it, mirroring the form's own
    // procedures.
    dialog.Form_Load();
    u_.optionsDialog->present(dialog);
    dialog.Form_QueryUnload();
}

} // namespace zelsap
