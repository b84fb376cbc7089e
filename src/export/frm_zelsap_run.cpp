// "Exportieren" on the export form: the controls become the options of a
// run, the run is the form's ExportRun, and the form shows how it went
// (frm_zelsap_run.h).
#include "export/frm_zelsap_run.h"

#include "component/shared_state.h"
#include "dialogs/cancel_dialog.h"
#include "export/export_form_view.h"
#include "export/frm_zelsap.h"
#include "export/run_outcome.h"

namespace zelsap {

// Copies the form's control values into the run's options. Only trial is derived: it is true only
// when the check box's value is 1.
RunOptions FrmZelsap::options() const
{
    RunOptions o;
    o.form = u_.form;
    o.fromNumber = inpVonObnr;
    o.toNumber = inpBisObnr;
    o.fromUnit = inpVonBenr;
    o.toUnit = inpBisBenr;
    o.period = periodMode;
    o.periodFrom = inpAuswPeriode;
    o.periodTo = inpAuswPeriodeBis;
    o.grandTotals = chkGesSummeDrucken;
    o.euro = chkEuroAusweisen;
    o.dispatchAddress = chkVersandadrDrucken;
    o.separateBlocks = chkBSSTSeperat;
    o.emptyFixedTerm = chkLeer;
    o.invoiceDuplicate = chkZLalsRE;
    o.trial = chkTrialRun == 1;
    o.folder = AusgabePfad;
    o.fileName = txt_dateiname;
    return o;
}

void FrmZelsap::cmdOK_Click()
{
    run_.refused();
    display_.showOutcome(run_.outcome()); // the end of an earlier run is no news for this one
    // The unit range is set back to the full range 0 to 9999 before each run, in both variable and
    // control, so options() passes that range.
    inpVonBenr = "0";
    inpBisBenr = "9999";
    u_.view.setCaption(Control::inpVonBenr, inpVonBenr);
    u_.view.setCaption(Control::inpBisBenr, inpBisBenr);
    run_.run(options());
    // After a start, the focus returns to the from-object number. After a refusal, it goes to the
    // field the run names, if any.
    if (run_.started()) {
        u_.view.setFocus(Control::inpVonObnr);
        // The grand totals are asked for one run at a time: the box asked
        // for this run's, and the next run starts without them.
        chkGesSummeDrucken = 0;
        u_.view.setValue(Control::chkGesSummeDrucken, 0);
    } else if (const auto field = run_.fieldAtFault()) {
        u_.view.setFocus(*field);
    }
    // Shown again after the run so the label ends with this run's outcome.
    display_.showOutcome(run_.outcome());
}

// Shows the refused outcome without starting a run.
void FrmZelsap::runDenied()
{
    run_.refused();
    display_.showOutcome(run_.outcome());
}

// Acts only while a run is going. The label turns grey while the cancel dialog asks; a confirmed
// cancel is handed to run_.cancel, and a declined one brings back the running label and the
// button.
void FrmZelsap::cmdDruckenAbbrechen_Click()
{
    SharedState& s = u_.state;
    if (!s.gLaeuft)
        return;
    ExportFormView& v = u_.view;
    v.setVisible(Control::cmdDruckenAbbrechen, false);
    v.setColours(Control::lblPrintRunning, color::Gray, color::LightGray);
    v.setCaption(Control::lblPrintRunning, "                Verarbeitung angehalten");
    CancelDialog dialog(s);
    u_.cancelDialog.present(dialog);
    if (s.gAbbruch) {
        run_.cancel();
        return;
    }
    v.setCaption(Control::lblPrintRunning, "                   Verarbeitung läuft");
    v.setColours(Control::lblPrintRunning, color::DarkBlue, color::White);
    v.setVisible(Control::cmdDruckenAbbrechen, true);
    v.setFocus(Control::cmdDruckenAbbrechen);
}

// Puts the label back into button colours, with the outcome's short text.
void FormRunDisplay::showOutcome(const RunOutcome& outcome)
{
    view_.setColours(Control::lblPrintRunning, color::Button, color::Schaltflaechentext);
    view_.setCaption(Control::lblPrintRunning, outcome.shortText());
}

// Hides every button that starts or leaves something and also disables OK. The cancel button
// becomes the default and focused one.
void FormRunDisplay::VerarbeitungStart()
{
    ExportFormView& v = view_;
    for (const Control c : {Control::cmdPoStamm, Control::cmdMandStamm, Control::cmdObjAusw,
                                  Control::cmdBeAusw, Control::cmdHilfe, Control::cmdOK,
                                  Control::cmdBeenden})
        v.setVisible(c, false);
    v.setEnabled(Control::cmdOK, false);
    v.setVisible(Control::picLatsch, true);
    v.setColours(Control::lblPrintRunning, color::DarkBlue, color::White);
    v.setCaption(Control::lblPrintRunning, "                  Verarbeitung läuft");
    v.refresh(Control::picLatsch);
    v.setVisible(Control::cmdDruckenAbbrechen, true);
    v.setDefault(Control::cmdDruckenAbbrechen);
    v.setFocus(Control::cmdDruckenAbbrechen);
}

// Undoes VerarbeitungStart: the hidden buttons come back, OK is enabled and default again, and
// picLatsch and the cancel button go.
void FormRunDisplay::VerarbeitungEnde()
{
    ExportFormView& v = view_;
    for (const Control c : {Control::cmdHilfe, Control::cmdPoStamm, Control::cmdMandStamm,
                                  Control::cmdObjAusw, Control::cmdBeAusw, Control::cmdBeenden})
        v.setVisible(c, true);
    v.setVisible(Control::picLatsch, false);
    v.setVisible(Control::cmdDruckenAbbrechen, false);
    v.setVisible(Control::cmdOK, true);
    v.setEnabled(Control::cmdOK, true);
    v.setDefault(Control::cmdOK);
}

// Both labels always take the new text, but they are redrawn at once only for an object shown
// without a unit. Example: object "1200" with unit "" refreshes them, while "1200" with "3" does
// not.
void FormRunDisplay::position(const std::string& object, const std::string& unit)
{
    view_.setCaption(Control::lblObjNr, object);
    view_.setCaption(Control::lblBeNr, unit);
    if (unit.empty() && !object.empty()) {
        view_.refresh(Control::lblObjNr);
        view_.refresh(Control::lblBeNr);
    }
}

void FormRunDisplay::printedUnits(std::int32_t count)
{
    view_.setCaption(Control::lblAnzEinzelBe, std::to_string(count));
    // The count before the first unit is set quietly; each unit's is shown at once.
    if (count > 0)
        view_.refresh(Control::lblAnzEinzelBe);
}

void FormRunDisplay::MauszeigerNormal() { view_.setMousePointer(0); }

} // namespace zelsap
