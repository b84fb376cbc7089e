// The period buttons of the export form: each opens its period dialog and
// stays pressed (light red, "Periode Auswahl beenden", the period in the
// form's caption) until it is pressed again.
#include "export/frm_zelsap.h"

#include "common/format.h"

namespace zelsap {

void FrmZelsap::cmdMonatAuswahl_Click() { periodenKnopf(Steuerelement::cmdMonatAuswahl, false); }

void FrmZelsap::cmdVonBisPeriodeAusw_Click() { periodenKnopf(Steuerelement::cmdVonBisPeriodeAusw, true); }

// While a period is active, any press restores the saved caption and status date and resets the
// pressed button's caption and colours. Otherwise the press opens the dialog and, on a choice,
// saves both before changing them.
void FrmZelsap::periodenKnopf(Steuerelement knopf, bool vonBis)
{
    SharedState& s = u_.state;
    ExportFormView& v = u_.view;
    if (gPeriodeAktiv_) {
        gPeriodeAktiv_ = false;
        formCaption_ = gespeicherteCaption_;
        v.setCaption(Steuerelement::frmZELSAP, formCaption_);
        v.setCaption(knopf, vonBis ? "Von-Bis-Periode-Auswahl" : "Periode Auswahl");
        v.setColours(knopf, farbe::Schaltflaeche, farbe::Schaltflaechentext);
        lauf_.ObjStatusDatum = gespeichertesStatusDatum_;
        return;
    }
    if (!u_.periodenDialog)
        return;
    s.AufrufProgramm = variante_.programm();
    if (vonBis) {
        VonBisMMJJAuswahl dialog(s, u_.messages);
        u_.periodenDialog->zeigen(dialog);
    } else {
        PeriodeAuswahl dialog(s, u_.messages);
        u_.periodenDialog->zeigen(dialog);
    }
    // A cancelled dialog changes nothing.
    if (!PeriodeGewaehlt(s))
        return;
    gPeriodeAktiv_ = true;
    v.setCaption(knopf, "Periode Auswahl beenden");
    v.setColours(knopf, farbe::Hellrot, farbe::Schaltflaechentext);
    // Until the next press, the run's status date is the chosen from-month.
    gespeichertesStatusDatum_ = lauf_.ObjStatusDatum;
    lauf_.ObjStatusDatum = s.PeriodeVon;
    gespeicherteCaption_ = formCaption_;
    // Example: a from-month of March 2024 and a to-month of June 2024 append the title and then
    // "03.24 - 06.24".
    formCaption_ += "   P E R I O D E - A U S W A H L  " + Format(s.PeriodeVon, "mm.yy");
    if (vonBis)
        formCaption_ += " - " + Format(s.PeriodeBis, "mm.yy");
    v.setCaption(Steuerelement::frmZELSAP, formCaption_);
    v.setDefault(Steuerelement::cmdOK);
    v.setFocus(Steuerelement::cmdOK);
}

} // namespace zelsap
