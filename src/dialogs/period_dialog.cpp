#include "dialogs/period_dialog.h"

#include "values/letzter_monatstag.h"
#include "dialogs/month_field.h"

namespace zelsap {

void PeriodDialog::Form_Load()
{
    state_.AuswAbgebrochen = false;
    state_.PeriodeVon = Date();
    state_.PeriodeBis = Date();
    felderLeeren();
    lblInfoText = infoText(state_.AufrufProgramm == RentRollPrintProgram);
}

void PeriodDialog::cmdAbbrechen_Click()
{
    state_.AuswAbgebrochen = true;
    schliessen();
}

void PeriodDialog::meldung(const std::string& text, PeriodDialogField feld)
{
    messages_.show(text, MsgButtons::OK, MsgIcon::None);
    fokus = feld;
}

std::string PeriodDialog::stammdatenText()
{
    return std::string("Geben Sie eine Auswahl-Periode MM.JJ ein, von der die Stammdaten angezeigt werden sollen.")
        + "\n" + "Innerhalb dieser Auswahl sind Stammdaten- und Vorschreibungsänderungen nicht möglich.";
}

std::string PeriodeAuswahl::infoText(bool zinsliste) const
{
    if (zinsliste)
        return "Geben Sie eine Auswahl-Periode MM.JJ (abweichend zum aktuellen RD-Status-MM.JJ) ein, von der die "
               "Zinsliste gedruckt werden soll.";
    return stammdatenText();
}

void PeriodeAuswahl::cmdOK_Click()
{
    if (monthFieldEmpty(inpAuswPeriode)) {
        schliessen();
        return;
    }
    const auto monat = monthFieldDate(inpAuswPeriode);
    if (!monat) {
        meldung("Auswahlperiode ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriode);
        return;
    }
    if (*monat < PeriodLimit(state_.gStatusMonat)) {
        Date ende = *monat;
        state_.PeriodeVon = *monat;
        state_.PeriodeBis = LetzterMonatsTag(ende);
    } else {
        messages_.show("Vorschau in Zukunft nicht möglich", MsgButtons::OK, MsgIcon::None);
    }
    schliessen();
}

std::string VonBisMMJJAuswahl::infoText(bool zinsliste) const
{
    if (zinsliste)
        return "Geben Sie eine Von-Auswahl-Periode MM.JJ und eine Bis-Auswahl-Periode MM.JJ ein, von der die "
               "Zinsliste gedruckt werden soll.";
    return stammdatenText();
}

void VonBisMMJJAuswahl::felderLeeren()
{
    inpAuswPeriode.clear();
    inpAuswPeriodeBis.clear();
}

void VonBisMMJJAuswahl::cmdOK_Click()
{
    const bool vonLeer = monthFieldEmpty(inpAuswPeriode);
    const bool bisLeer = monthFieldEmpty(inpAuswPeriodeBis);
    if (vonLeer && bisLeer) {
        schliessen();
        return;
    }
    if (vonLeer)
        return meldung("\"Von-MM.JJ:\" hat unzulässige Periode Null", PeriodDialogField::inpAuswPeriode);
    if (bisLeer)
        return meldung("\"Bis-MM.JJ:\" hat unzulässige Periode Null", PeriodDialogField::inpAuswPeriodeBis);
    const auto von = monthFieldDate(inpAuswPeriode);
    if (!von)
        return meldung("\"Von-MM.JJ:\" ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriode);
    const auto bis = monthFieldDate(inpAuswPeriodeBis);
    if (!bis)
        return meldung("\"Bis-MM.JJ:\" ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriodeBis);
    Date ende = *bis;
    const Date bisTag = LetzterMonatsTag(ende);
    if (bisTag >= *von) {
        state_.PeriodeVon = *von;
        state_.PeriodeBis = bisTag;
        schliessen();
        return;
    }
    // A refused pair is not kept, so leaving with Esc afterwards hands no
    // reversed period to the caller.
    meldung("\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", PeriodDialogField::inpAuswPeriode);
}

Date PeriodLimit(Date statusMonat) { return Date::serial(statusMonat.year(), statusMonat.month() + 1, 1); }

bool PeriodChosen(const SharedState& state)
{
    return !state.AuswAbgebrochen && (!state.PeriodeVon.isZero() || !state.PeriodeBis.isZero());
}

ScriptedPeriodDialog::Input ScriptedPeriodDialog::naechste()
{
    if (eingaben_.empty())
        return {{}, {}, End::Esc};
    Input eingabe = std::move(eingaben_.front());
    eingaben_.pop_front();
    return eingabe;
}

void ScriptedPeriodDialog::verlassen(PeriodDialog& dialog, End ende)
{
    infoTexte_.push_back(dialog.lblInfoText);
    if (ende == End::OK)
        dialog.cmdOK_Click();
    else if (ende == End::Cancel)
        dialog.cmdAbbrechen_Click();
    if (!dialog.geschlossen())
        dialog.Form_QueryUnload();
}

void ScriptedPeriodDialog::zeigen(PeriodeAuswahl& dialog)
{
    dialog.Form_Load();
    const Input eingabe = naechste();
    dialog.inpAuswPeriode = eingabe.von;
    verlassen(dialog, eingabe.ende);
}

void ScriptedPeriodDialog::zeigen(VonBisMMJJAuswahl& dialog)
{
    dialog.Form_Load();
    const Input eingabe = naechste();
    dialog.inpAuswPeriode = eingabe.von;
    dialog.inpAuswPeriodeBis = eingabe.bis;
    verlassen(dialog, eingabe.ende);
}

} // namespace zelsap
