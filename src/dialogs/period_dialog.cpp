/*
 * Handles the two period dialogs: shared loading and messaging, plus each dialog's OK check. The
 * chosen period goes into PeriodeVon and PeriodeBis in the shared state, and a cancel goes into
 * AuswAbgebrochen. PeriodLimit gives the first future month, and PeriodChosen is the caller's
 * test. ScriptedPeriodDialog replays queued inputs and ends each with OK, Cancel or Esc, so the
 * dialog always closes.
 */
#include "dialogs/period_dialog.h"

#include "values/letzter_monatstag.h"
#include "dialogs/month_field.h"

namespace zelsap {

void PeriodDialog::Form_Load()
{
    // Reset first, so leaving without a valid entry yields zero dates, which PeriodChosen reads as
    // no period.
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

// Shows the text and moves focus to the offending field without closing, so the clerk can type
// again.
void PeriodDialog::message(const std::string& text, PeriodDialogField field)
{
    messages_.show(text, MsgButtons::OK, MsgIcon::None);
    focus = field;
}

std::string PeriodDialog::masterDataText()
{
    return std::string("Geben Sie eine Auswahl-Periode MM.JJ ein, von der die Stammdaten angezeigt werden sollen.")
        + "\n" + "Innerhalb dieser Auswahl sind Stammdaten- und Vorschreibungsänderungen nicht möglich.";
}

std::string PeriodeAuswahl::infoText(bool rentRoll) const
{
    if (rentRoll)
        return "Geben Sie eine Auswahl-Periode MM.JJ (abweichend zum aktuellen RD-Status-MM.JJ) ein, von der die "
               "Zinsliste gedruckt werden soll.";
    return masterDataText();
}

void PeriodeAuswahl::cmdOK_Click()
{
    // An empty field closes with the zero dates from Form_Load, meaning no period was chosen.
    if (monthFieldEmpty(inpAuswPeriode)) {
        close();
        return;
    }
    const auto month = monthFieldDate(inpAuswPeriode);
    if (!month) {
        message("Auswahlperiode ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriode);
        return;
    }
    // With status month 05.2024 the limit is 01.06.2024: "05.24" gives 01.05.2024 to 31.05.2024,
    // while "06.24" is refused.
    if (*month < PeriodLimit(state_.gStatusMonat)) {
        Date end = *month;
        state_.PeriodeVon = *month;
        state_.PeriodeBis = LetzterMonatsTag(end);
    } else {
        // After this message the dialog still closes, with no period set.
        messages_.show("Vorschau in Zukunft nicht möglich", MsgButtons::OK, MsgIcon::None);
    }
    close();
}

std::string VonBisMMJJAuswahl::infoText(bool rentRoll) const
{
    if (rentRoll)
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
    const bool fromEmpty = monthFieldEmpty(inpAuswPeriode);
    const bool toEmpty = monthFieldEmpty(inpAuswPeriodeBis);
    // Both empty means no period; a single empty field is refused and the dialog stays open.
    if (fromEmpty && toEmpty) {
        close();
        return;
    }
    if (fromEmpty)
        return message("\"Von-MM.JJ:\" hat unzulässige Periode Null", PeriodDialogField::inpAuswPeriode);
    if (toEmpty)
        return message("\"Bis-MM.JJ:\" hat unzulässige Periode Null", PeriodDialogField::inpAuswPeriodeBis);
    const auto from = monthFieldDate(inpAuswPeriode);
    if (!from)
        return message("\"Von-MM.JJ:\" ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriode);
    const auto to = monthFieldDate(inpAuswPeriodeBis);
    if (!to)
        return message("\"Bis-MM.JJ:\" ist kein gültiger Datumswert", PeriodDialogField::inpAuswPeriodeBis);
    // The range ends on the last day of the to-month: "01.24" to "03.24" gives 01.01.2024 to
    // 31.03.2024, and equal months are allowed.
    Date end = *to;
    const Date toDay = LetzterMonatsTag(end);
    if (toDay >= *from) {
        state_.PeriodeVon = *from;
        state_.PeriodeBis = toDay;
        close();
        return;
    }
    // A refused pair is not kept, so leaving with Esc afterwards hands no
    // reversed period to the caller.
    message("\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", PeriodDialogField::inpAuswPeriode);
}

// Passes month()+1 to Date::serial, which is 13 for a December status month.
Date PeriodLimit(Date statusMonth) { return Date::serial(statusMonth.year(), statusMonth.month() + 1, 1); }

bool PeriodChosen(const SharedState& state)
{
    // A period counts only when the dialog was not cancelled and at least one bound is non-zero.
    return !state.AuswAbgebrochen && (!state.PeriodeVon.isZero() || !state.PeriodeBis.isZero());
}

ScriptedPeriodDialog::Input ScriptedPeriodDialog::next()
{
    // Once the script runs out, each further dialog is left with Esc and empty input.
    if (inputs_.empty())
        return {{}, {}, End::Esc};
    Input input = std::move(inputs_.front());
    inputs_.pop_front();
    return input;
}

void ScriptedPeriodDialog::leave(PeriodDialog& dialog, End end)
{
    // Records the info text shown at each presentation.
    infoTexts_.push_back(dialog.lblInfoText);
    if (end == End::OK)
        dialog.cmdOK_Click();
    else if (end == End::Cancel)
        dialog.cmdAbbrechen_Click();
    // When OK refused the input and left the dialog open, the scripted user leaves with Esc, so
    // present never returns with it open.
    if (!dialog.closed())
        dialog.Form_QueryUnload();
}

void ScriptedPeriodDialog::present(PeriodeAuswahl& dialog)
{
    dialog.Form_Load();
    const Input input = next();
    dialog.inpAuswPeriode = input.from;
    leave(dialog, input.end);
}

void ScriptedPeriodDialog::present(VonBisMMJJAuswahl& dialog)
{
    dialog.Form_Load();
    const Input input = next();
    dialog.inpAuswPeriode = input.from;
    dialog.inpAuswPeriodeBis = input.to;
    leave(dialog, input.end);
}

} // namespace zelsap
