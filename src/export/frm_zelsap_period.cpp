// The period of the export form: its event procedures and the controls
// behind them (frm_zelsap_period.h).
#include "export/frm_zelsap_period.h"

#include "component/shared_state.h"
#include "dialogs/month_field.h"
#include "dialogs/period_dialog.h"
#include "export/frm_zelsap.h"
#include "values/format.h"

#include <utility>

namespace zelsap {
namespace {

// Sits between "SAP Export" and the months in the form's caption; its leading and trailing spaces
// are part of the caption as shown.
constexpr const char* PeriodTitle = "   P E R I O D E - A U S W A H L  ";

// Gives a button its idle caption back when its period ends; any button other than cmdMonatAuswahl
// gets the period caption.
const char* buttonCaption(Control button)
{
    return button == Control::cmdMonatAuswahl ? "Monats- Auswahl" : "Periode Auswahl";
}

// Maps a period option to the option button that shows it, so that set() can switch that button
// on.
Control optionButton(PeriodOption option)
{
    switch (option) {
    case PeriodOption::Standard: return Control::OptZliStandard;
    case PeriodOption::MonthSelection: return Control::optZliMonAusw;
    case PeriodOption::PeriodRange: return Control::optZliPeriodeAusw;
    }
    // Reached only by a value outside the three enumerators, which falls back to the standard
    // button.
    return Control::OptZliStandard;
}

} // namespace

// Each option click stores the mode, shows that mode's fields, moves the focus to where input
// starts and then recomputes the caption. periodMode must be set first because period_'s fields
// read it. showCaption also ends a button's period when the new mode differs from the one the
// dialog chose.
void FrmZelsap::OptZliStandard_Click()
{
    periodMode = PeriodOption::Standard;
    period_.showFields();
    // The standard mode shows no period field, so the focus goes to the from-object number.
    u_.view.setFocus(Control::inpVonObnr);
    period_.showCaption();
}

void FrmZelsap::optZliMonAusw_Click()
{
    periodMode = PeriodOption::MonthSelection;
    period_.showFields();
    u_.view.setFocus(Control::inpAuswPeriode);
    period_.showCaption();
}

void FrmZelsap::optZliPeriodeAusw_Click()
{
    periodMode = PeriodOption::PeriodRange;
    period_.showFields();
    u_.view.setFocus(Control::inpAuswPeriode);
    period_.showCaption();
}

// Both period fields only recompute the caption. showCaption compares the fields with a button's
// choice and ends that choice once they differ.
void FrmZelsap::inpAuswPeriode_Change() { period_.showCaption(); }

void FrmZelsap::inpAuswPeriodeBis_Change() { period_.showCaption(); }

// The month button asks for one month (fromTo false), the from-to button for two (fromTo true).
void FrmZelsap::cmdMonatAuswahl_Click() { period_.press(Control::cmdMonatAuswahl, false); }

void FrmZelsap::cmdVonBisPeriodeAusw_Click() { period_.press(Control::cmdVonBisPeriodeAusw, true); }

PeriodControls::PeriodControls(PeriodFields fields, ExportFormView& view, SharedState& state,
                               MessageBoxPort& messages, PeriodDialogPort* dialogs, std::string program)
    : fields_(fields), view_(view), state_(state), messages_(messages), dialogs_(dialogs),
      program_(std::move(program))
{
}

// None in the standard mode, the month in the month mode, from- and
// to-month in the period mode.
void PeriodControls::showFields()
{
    // Example: MonthSelection gives month true and to false, so the from field and its label show
    // with "Auswahl MM.JJ:" while the to field and its label stay hidden.
    const bool month = fields_.option != PeriodOption::Standard;
    const bool to = fields_.option == PeriodOption::PeriodRange;
    if (month)
        view_.setCaption(Control::inpAuswPeriodeTxt, to ? "Auswahl von MM.JJ:" : "Auswahl MM.JJ:");
    view_.setVisible(Control::inpAuswPeriodeTxt, month);
    view_.setVisible(Control::inpAuswPeriode, month);
    view_.setVisible(Control::inpAuswPeriodeBisTxt, to);
    view_.setVisible(Control::inpAuswPeriodeBis, to);
}

// Puts an option and both texts into the bound fields and the controls. showFields runs after the
// option is stored so that visibility matches it. The form's caption is not recomputed here;
// callers follow with showCaption.
void PeriodControls::set(PeriodOption option, const std::string& from, const std::string& to)
{
    fields_.option = option;
    // A value of 1 switches on the option's button.
    view_.setValue(optionButton(option), 1);
    showFields();
    fields_.from = from;
    fields_.to = to;
    view_.setCaption(Control::inpAuswPeriode, from);
    view_.setCaption(Control::inpAuswPeriodeBis, to);
}

// The caption names the period the run will export, whichever way it was
// chosen; a button's period ends once the option or a field no longer is
// what its dialog set.
void PeriodControls::showCaption()
{
    // A button period stands only while the option and the from text still equal the dialog's
    // choice. The to text counts only in the period mode, because a month choice keeps the to text
    // it found.
    if (buttonPeriod_) {
        const ButtonPeriod& b = *buttonPeriod_;
        const bool toCounts = b.chosen.option == PeriodOption::PeriodRange;
        if (fields_.option != b.chosen.option || fields_.from != b.chosen.from
            || (toCounts && fields_.to != b.chosen.to))
            end(false);
    }
    // Example: month mode with a readable from field gives "SAP Export", then PeriodTitle, then
    // the month as mm.yy. A field that monthFieldDate cannot read leaves plain "SAP Export".
    std::string caption = "SAP Export";
    const auto from = monthFieldDate(fields_.from);
    const auto to = monthFieldDate(fields_.to);
    if (fields_.option == PeriodOption::MonthSelection && from)
        caption += PeriodTitle + Format(*from, "mm.yy");
    else if (fields_.option == PeriodOption::PeriodRange && from && to)
        caption += PeriodTitle + Format(*from, "mm.yy") + " - " + Format(*to, "mm.yy");
    view_.setCaption(Control::frmZELSAP, caption);
}

void PeriodControls::end(bool restore)
{
    // Copied before the reset because b is still needed afterwards; the caller must make sure a
    // button period exists.
    const ButtonPeriod b = *buttonPeriod_;
    buttonPeriod_.reset();
    view_.setCaption(b.button, buttonCaption(b.button));
    view_.setColours(b.button, color::Button, color::Schaltflaechentext);
    if (!restore)
        return;
    set(b.before.option, b.before.from, b.before.to);
    showCaption();
}

void PeriodControls::press(Control button, bool fromTo)
{
    // Only the pressed button says "beenden"; the other one still offers
    // its dialog, and a period chosen there takes the pressed one's place.
    if (buttonPeriod_ && buttonPeriod_->button == button) {
        end(true);
        return;
    }
    // Without a dialog port a press does nothing, except ending a period the same button set.
    if (!dialogs_)
        return;
    // The dialogs take the calling program from the shared state, so it is stored before they
    // open.
    state_.AufrufProgramm = program_;
    if (fromTo) {
        VonBisMMJJAuswahl dialog(state_, messages_);
        dialogs_->present(dialog);
    } else {
        PeriodeAuswahl dialog(state_, messages_);
        dialogs_->present(dialog);
    }
    // A cancelled dialog leaves the fields and any standing button period as they were.
    if (!PeriodChosen(state_))
        return;
    ButtonPeriod b;
    b.button = button;
    b.before = {fields_.option, fields_.from, fields_.to};
    // A period chosen while the other button's period stands replaces it. That period is ended
    // without restoring, and its saved fields become the new "before".
    if (buttonPeriod_) {
        // Ending the new period gives back what stood before the first one.
        b.before = buttonPeriod_->before;
        end(false);
    }
    // A month choice keeps the current to text. For example, in the period mode with a to text of
    // "06.24", that text stays, and showCaption ignores it outside the period mode.
    b.chosen = {fromTo ? PeriodOption::PeriodRange : PeriodOption::MonthSelection,
                Format(state_.PeriodeVon, "mm.yy"), fromTo ? Format(state_.PeriodeBis, "mm.yy") : fields_.to};
    set(b.chosen.option, b.chosen.from, b.chosen.to);
    // Stored after set, so the showCaption below finds the option and fields equal to b.chosen and
    // keeps the period.
    buttonPeriod_ = b;
    view_.setCaption(button, "Periode Auswahl beenden");
    view_.setColours(button, color::LightRed, color::Schaltflaechentext);
    showCaption();
    // OK becomes the default and focused button so the run can start at once with the chosen
    // period.
    view_.setDefault(Control::cmdOK);
    view_.setFocus(Control::cmdOK);
}

} // namespace zelsap
