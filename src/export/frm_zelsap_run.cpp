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

RunOptions FrmZelsap::optionen() const
{
    RunOptions o;
    o.form = u_.form;
    o.fromNumber = inpVonObnr;
    o.toNumber = inpBisObnr;
    o.fromUnit = inpVonBenr;
    o.toUnit = inpBisBenr;
    o.period = periodenAuswahl;
    o.periodFrom = inpAuswPeriode;
    o.periodTo = inpAuswPeriodeBis;
    o.grandTotals = chkGesSummeDrucken;
    o.euro = chkEuroAusweisen;
    o.dispatchAddress = chkVersandadrDrucken;
    o.separateBlocks = chkBSSTSeperat;
    o.emptyFixedTerm = chkLeer;
    o.invoiceDuplicate = chkZLalsRE;
    o.trial = chkProbelauf == 1;
    o.folder = AusgabePfad;
    o.fileName = txt_dateiname;
    return o;
}

void FrmZelsap::cmdOK_Click()
{
    run_.refused();
    display_.showOutcome(run_.outcome()); // the end of an earlier run is no news for this one
    inpVonBenr = "0";
    inpBisBenr = "9999";
    u_.view.setCaption(Steuerelement::inpVonBenr, inpVonBenr);
    u_.view.setCaption(Steuerelement::inpBisBenr, inpBisBenr);
    run_.run(optionen());
    if (run_.started()) {
        u_.view.setFocus(Steuerelement::inpVonObnr);
        // The grand totals are asked for one run at a time: the box asked
        // for this run's, and the next run starts without them.
        chkGesSummeDrucken = 0;
        u_.view.setWert(Steuerelement::chkGesSummeDrucken, 0);
    } else if (const auto feld = run_.fieldAtFault()) {
        u_.view.setFocus(*feld);
    }
    display_.showOutcome(run_.outcome());
}

void FrmZelsap::laufVerweigert()
{
    run_.refused();
    display_.showOutcome(run_.outcome());
}

void FrmZelsap::cmdDruckenAbbrechen_Click()
{
    SharedState& s = u_.state;
    if (!s.gLaeuft)
        return;
    ExportFormView& v = u_.view;
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, false);
    v.setColours(Steuerelement::lblDruckLaeuft, farbe::Grau, farbe::Hellgrau);
    v.setCaption(Steuerelement::lblDruckLaeuft, "                Verarbeitung angehalten");
    CancelDialog dialog(s);
    u_.abbruchDialog.zeigen(dialog);
    if (s.gAbbruch) {
        run_.cancel();
        return;
    }
    v.setCaption(Steuerelement::lblDruckLaeuft, "                   Verarbeitung läuft");
    v.setColours(Steuerelement::lblDruckLaeuft, farbe::Dunkelblau, farbe::Weiss);
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, true);
    v.setFocus(Steuerelement::cmdDruckenAbbrechen);
}

void FormRunDisplay::showOutcome(const RunOutcome& outcome)
{
    view_.setColours(Steuerelement::lblDruckLaeuft, farbe::Schaltflaeche, farbe::Schaltflaechentext);
    view_.setCaption(Steuerelement::lblDruckLaeuft, outcome.kurzText());
}

void FormRunDisplay::VerarbeitungStart()
{
    ExportFormView& v = view_;
    for (const Steuerelement c : {Steuerelement::cmdPoStamm, Steuerelement::cmdMandStamm, Steuerelement::cmdObjAusw,
                                  Steuerelement::cmdBeAusw, Steuerelement::cmdHilfe, Steuerelement::cmdOK,
                                  Steuerelement::cmdBeenden})
        v.setVisible(c, false);
    v.setEnabled(Steuerelement::cmdOK, false);
    v.setVisible(Steuerelement::picLatsch, true);
    v.setColours(Steuerelement::lblDruckLaeuft, farbe::Dunkelblau, farbe::Weiss);
    v.setCaption(Steuerelement::lblDruckLaeuft, "                  Verarbeitung läuft");
    v.refresh(Steuerelement::picLatsch);
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, true);
    v.setDefault(Steuerelement::cmdDruckenAbbrechen);
    v.setFocus(Steuerelement::cmdDruckenAbbrechen);
}

void FormRunDisplay::VerarbeitungEnde()
{
    ExportFormView& v = view_;
    for (const Steuerelement c : {Steuerelement::cmdHilfe, Steuerelement::cmdPoStamm, Steuerelement::cmdMandStamm,
                                  Steuerelement::cmdObjAusw, Steuerelement::cmdBeAusw, Steuerelement::cmdBeenden})
        v.setVisible(c, true);
    v.setVisible(Steuerelement::picLatsch, false);
    v.setVisible(Steuerelement::cmdDruckenAbbrechen, false);
    v.setVisible(Steuerelement::cmdOK, true);
    v.setEnabled(Steuerelement::cmdOK, true);
    v.setDefault(Steuerelement::cmdOK);
}

void FormRunDisplay::position(const std::string& object, const std::string& unit)
{
    view_.setCaption(Steuerelement::lblObjNr, object);
    view_.setCaption(Steuerelement::lblBeNr, unit);
    if (unit.empty() && !object.empty()) {
        view_.refresh(Steuerelement::lblObjNr);
        view_.refresh(Steuerelement::lblBeNr);
    }
}

void FormRunDisplay::printedUnits(std::int32_t count)
{
    view_.setCaption(Steuerelement::lblAnzEinzelBe, std::to_string(count));
    // The count before the first unit is set quietly; each unit's is shown at once.
    if (count > 0)
        view_.refresh(Steuerelement::lblAnzEinzelBe);
}

void FormRunDisplay::MauszeigerNormal() { view_.setMousePointer(0); }

} // namespace zelsap
