#include "dialogs/period_dialog.h"

#include "values/letzter_monatstag.h"
#include "dialogs/month_field.h"

namespace zelsap {

void PeriodDialog::Form_Load()
{
    state_.AuswAbgebrochen = false;
    state_.PeriodeVon = Date();
    state_.PeriodeBis = Date();
    clearFields();
    lblInfoText = infoText(state_.AufrufProgramm == RentRollPrintProgram);
}

void PeriodDialog::cmdAbbrechen_Click()
{
    state_.AuswAbgebrochen = true;
    close();
}

void PeriodDialog::message(const std::string& text, PeriodDialogField feld)
{
    messages_.show(text, MsgButtons::OK, MsgIcon::None);
    fokus = feld;
}

std::string PeriodDialog::masterDataText()
{
    return std::string("Geben Sie eine Auswahl-Periode MM.JJ ein, von der die Stammdaten angezeigt werden sollen.")
        + "\n" + "Innerhalb dieser Auswahl sind Stammdaten- und Vorschreibungsänderungen nicht möglich.";
}

std::string PeriodeAuswahl::infoText(bool zinsliste) const
{
    if (zinsliste)
        return "Geben Sie eine Auswahl-Periode MM.JJ (abweichend zum aktuellen RD-Status-MM.JJ) ein, von der die "
               "Zinsliste gedruckt werden soll.";
    return masterDataText();
}

void PeriodeAuswahl::cmdOK_Click()
{
    if (monthFieldEmpty(inpAuswPeriode)) {
        close();
        return;
    }
    const auto monat = monthFieldDate(inpAuswPeriode);
    if (!monat) {
        message("Auswahlperiode ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriode);
        return;
    }
    if (*monat < PeriodLimit(state_.gStatusMonat)) {
        Date ende = *monat;
        state_.PeriodeVon = *monat;
        state_.PeriodeBis = LetzterMonatsTag(ende);
    } else {
        messages_.show("Vorschau in Zukunft nicht möglich", MsgButtons::OK, MsgIcon::None);
    }
    close();
}

std::string VonBisMMJJAuswahl::infoText(bool zinsliste) const
{
    if (zinsliste)
        return "Geben Sie eine Von-Auswahl-Periode MM.JJ und eine Bis-Auswahl-Periode MM.JJ ein, von der die "
               "Zinsliste gedruckt werden soll.";
    return masterDataText();
}

void VonBisMMJJAuswahl::clearFields()
{
    inpAuswPeriode.clear();
    inpAuswPeriodeBis.clear();
}

void VonBisMMJJAuswahl::cmdOK_Click()
{
    const bool vonLeer = monthFieldEmpty(inpAuswPeriode);
    const bool bisLeer = monthFieldEmpty(inpAuswPeriodeBis);
    if (vonLeer && bisLeer) {
        close();
        return;
    }
    if (vonLeer)
        return message("\"Von-MM.JJ:\" hat unzulässige Periode Null", PeriodDialogField::inpAuswPeriode);
    if (bisLeer)
        return message("\"Bis-MM.JJ:\" hat unzulässige Periode Null", PeriodDialogField::inpAuswPeriodeBis);
    const auto von = monthFieldDate(inpAuswPeriode);
    if (!von)
        return message("\"Von-MM.JJ:\" ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriode);
    const auto bis = monthFieldDate(inpAuswPeriodeBis);
    if (!bis)
        return message("\"Bis-MM.JJ:\" ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriodeBis);
    Date ende = *bis;
    const Date bisTag = LetzterMonatsTag(ende);
    if (bisTag >= *von) {
        state_.PeriodeVon = *von;
        state_.PeriodeBis = bisTag;
        close();
        return;
    }
    // A refused pair is not kept, so leaving with Esc afterwards hands no
    // reversed period to the caller.
    message("\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", PeriodDialogField::inpAuswPeriode);
}

Date PeriodLimit(Date statusMonat) { return Date::serial(statusMonat.year(), statusMonat.month() + 1, 1); }

bool PeriodChosen(const SharedState& state)
{
    return !state.AuswAbgebrochen && (!state.PeriodeVon.isZero() || !state.PeriodeBis.isZero());
}

ScriptedPeriodDialog::Input ScriptedPeriodDialog::next()
{
    if (inputs_.empty())
        return {{}, {}, End::Esc};
    Input eingabe = std::move(inputs_.front());
    inputs_.pop_front();
    return eingabe;
}

void ScriptedPeriodDialog::leave(PeriodDialog& dialog, End ende)
{
    infoTexts_.push_back(dialog.lblInfoText);
    if (ende == End::OK)
        dialog.cmdOK_Click();
    else if (ende == End::Cancel)
        dialog.cmdAbbrechen_Click();
    if (!dialog.closed())
        dialog.Form_QueryUnload();
}

void ScriptedPeriodDialog::present(PeriodeAuswahl& dialog)
{
    dialog.Form_Load();
    const Input eingabe = next();
    dialog.inpAuswPeriode = eingabe.von;
    leave(dialog, eingabe.ende);
}

void ScriptedPeriodDialog::present(VonBisMMJJAuswahl& dialog)
{
    dialog.Form_Load();
    const Input eingabe = next();
    dialog.inpAuswPeriode = eingabe.von;
    dialog.inpAuswPeriodeBis = eingabe.bis;
    leave(dialog, eingabe.ende);
}

} // namespace zelsap
