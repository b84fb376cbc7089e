// The period of the export form: the option buttons, the period fields,
// the two period buttons and the caption. A month or period chosen through
// a button's dialog is put into the option buttons and fields the run
// reads, so the run exports what the caption announces. The button stays
// pressed (light red, "Periode Auswahl beenden") while that choice stands;
// pressing either button again gives back the option and fields of before.
#include "export/frm_zelsap.h"

#include "values/format.h"
#include "dialogs/month_field.h"

namespace zelsap {
namespace {

constexpr const char* PeriodenTitel = "   P E R I O D E - A U S W A H L  ";

const char* knopfCaption(Steuerelement knopf)
{
    return knopf == Steuerelement::cmdMonatAuswahl ? "Monats- Auswahl" : "Periode Auswahl";
}

Steuerelement optionsKnopf(PeriodenOption option)
{
    switch (option) {
    case PeriodenOption::Standard: return Steuerelement::OptZliStandard;
    case PeriodenOption::Monatsauswahl: return Steuerelement::optZliMonAusw;
    case PeriodenOption::Periodenauswahl: return Steuerelement::optZliPeriodeAusw;
    }
    return Steuerelement::OptZliStandard;
}

} // namespace

void FrmZelsap::OptZliStandard_Click()
{
    periodenAuswahl = PeriodenOption::Standard;
    periodenFelderZeigen();
    u_.view.setFocus(Steuerelement::inpVonObnr);
    periodeAnzeigen();
}

void FrmZelsap::optZliMonAusw_Click()
{
    periodenAuswahl = PeriodenOption::Monatsauswahl;
    periodenFelderZeigen();
    u_.view.setFocus(Steuerelement::inpAuswPeriode);
    periodeAnzeigen();
}

void FrmZelsap::optZliPeriodeAusw_Click()
{
    periodenAuswahl = PeriodenOption::Periodenauswahl;
    periodenFelderZeigen();
    u_.view.setFocus(Steuerelement::inpAuswPeriode);
    periodeAnzeigen();
}

void FrmZelsap::inpAuswPeriode_Change() { periodeAnzeigen(); }

void FrmZelsap::inpAuswPeriodeBis_Change() { periodeAnzeigen(); }

// The captions and fields of the selected option: none in the standard
// mode, the month in the month mode, from- and to-month in the period mode.
void FrmZelsap::periodenFelderZeigen()
{
    ExportFormView& v = u_.view;
    const bool monat = periodenAuswahl != PeriodenOption::Standard;
    const bool bis = periodenAuswahl == PeriodenOption::Periodenauswahl;
    if (monat)
        v.setCaption(Steuerelement::inpAuswPeriodeTxt, bis ? "Auswahl von MM.JJ:" : "Auswahl MM.JJ:");
    v.setVisible(Steuerelement::inpAuswPeriodeTxt, monat);
    v.setVisible(Steuerelement::inpAuswPeriode, monat);
    v.setVisible(Steuerelement::inpAuswPeriodeBisTxt, bis);
    v.setVisible(Steuerelement::inpAuswPeriodeBis, bis);
}

void FrmZelsap::periodeSetzen(PeriodenOption option, const std::string& von, const std::string& bis)
{
    periodenAuswahl = option;
    u_.view.setWert(optionsKnopf(option), 1);
    periodenFelderZeigen();
    inpAuswPeriode = von;
    inpAuswPeriodeBis = bis;
    u_.view.setCaption(Steuerelement::inpAuswPeriode, von);
    u_.view.setCaption(Steuerelement::inpAuswPeriodeBis, bis);
}

// The caption names the period the run will export, whichever way it was
// chosen; a button's period ends once the option or a field no longer is
// what its dialog set.
void FrmZelsap::periodeAnzeigen()
{
    if (dialogPeriode_) {
        const DialogPeriode& d = *dialogPeriode_;
        const bool bisZaehlt = d.gesetzt.option == PeriodenOption::Periodenauswahl;
        if (periodenAuswahl != d.gesetzt.option || inpAuswPeriode != d.gesetzt.von
            || (bisZaehlt && inpAuswPeriodeBis != d.gesetzt.bis))
            periodeBeenden(false);
    }
    std::string caption = "SAP Export";
    const auto von = monthFieldDate(inpAuswPeriode);
    const auto bis = monthFieldDate(inpAuswPeriodeBis);
    if (periodenAuswahl == PeriodenOption::Monatsauswahl && von)
        caption += PeriodenTitel + Format(*von, "mm.yy");
    else if (periodenAuswahl == PeriodenOption::Periodenauswahl && von && bis)
        caption += PeriodenTitel + Format(*von, "mm.yy") + " - " + Format(*bis, "mm.yy");
    u_.view.setCaption(Steuerelement::frmZELSAP, caption);
}

void FrmZelsap::periodeBeenden(bool zurueck)
{
    const DialogPeriode d = *dialogPeriode_;
    dialogPeriode_.reset();
    u_.view.setCaption(d.knopf, knopfCaption(d.knopf));
    u_.view.setColours(d.knopf, farbe::Schaltflaeche, farbe::Schaltflaechentext);
    if (!zurueck)
        return;
    periodeSetzen(d.vorher.option, d.vorher.von, d.vorher.bis);
    periodeAnzeigen();
}

void FrmZelsap::cmdMonatAuswahl_Click() { periodenKnopf(Steuerelement::cmdMonatAuswahl, false); }

void FrmZelsap::cmdVonBisPeriodeAusw_Click() { periodenKnopf(Steuerelement::cmdVonBisPeriodeAusw, true); }

void FrmZelsap::periodenKnopf(Steuerelement knopf, bool vonBis)
{
    SharedState& s = u_.state;
    ExportFormView& v = u_.view;
    // Only the pressed button says "beenden"; the other one still offers
    // its dialog, and a period chosen there takes the pressed one's place.
    if (dialogPeriode_ && dialogPeriode_->knopf == knopf) {
        periodeBeenden(true);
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
    if (!PeriodeGewaehlt(s))
        return;
    DialogPeriode d;
    d.knopf = knopf;
    d.vorher = {periodenAuswahl, inpAuswPeriode, inpAuswPeriodeBis};
    if (dialogPeriode_) {
        // Ending the new period gives back what stood before the first one.
        d.vorher = dialogPeriode_->vorher;
        periodeBeenden(false);
    }
    d.gesetzt = {vonBis ? PeriodenOption::Periodenauswahl : PeriodenOption::Monatsauswahl,
                 Format(s.PeriodeVon, "mm.yy"), vonBis ? Format(s.PeriodeBis, "mm.yy") : inpAuswPeriodeBis};
    periodeSetzen(d.gesetzt.option, d.gesetzt.von, d.gesetzt.bis);
    dialogPeriode_ = d;
    v.setCaption(knopf, "Periode Auswahl beenden");
    v.setColours(knopf, farbe::Hellrot, farbe::Schaltflaechentext);
    periodeAnzeigen();
    v.setDefault(Steuerelement::cmdOK);
    v.setFocus(Steuerelement::cmdOK);
}

} // namespace zelsap
