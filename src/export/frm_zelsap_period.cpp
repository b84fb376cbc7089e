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

constexpr const char* PeriodenTitel = "   P E R I O D E - A U S W A H L  ";

const char* buttonCaption(Steuerelement button)
{
    return button == Steuerelement::cmdMonatAuswahl ? "Monats- Auswahl" : "Periode Auswahl";
}

Steuerelement optionButton(PeriodenOption option)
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
    period_.showFields();
    u_.view.setFocus(Steuerelement::inpVonObnr);
    period_.showCaption();
}

void FrmZelsap::optZliMonAusw_Click()
{
    periodenAuswahl = PeriodenOption::Monatsauswahl;
    period_.showFields();
    u_.view.setFocus(Steuerelement::inpAuswPeriode);
    period_.showCaption();
}

void FrmZelsap::optZliPeriodeAusw_Click()
{
    periodenAuswahl = PeriodenOption::Periodenauswahl;
    period_.showFields();
    u_.view.setFocus(Steuerelement::inpAuswPeriode);
    period_.showCaption();
}

void FrmZelsap::inpAuswPeriode_Change() { period_.showCaption(); }

void FrmZelsap::inpAuswPeriodeBis_Change() { period_.showCaption(); }

void FrmZelsap::cmdMonatAuswahl_Click() { period_.press(Steuerelement::cmdMonatAuswahl, false); }

void FrmZelsap::cmdVonBisPeriodeAusw_Click() { period_.press(Steuerelement::cmdVonBisPeriodeAusw, true); }

PeriodControls::PeriodControls(PeriodFields fields, ExportFormView& view, SharedState& state,
                               MessageBoxPort& messages, PeriodenDialogPort* dialogs, std::string program)
    : fields_(fields), view_(view), state_(state), messages_(messages), dialogs_(dialogs),
      program_(std::move(program))
{
}

// None in the standard mode, the month in the month mode, from- and
// to-month in the period mode.
void PeriodControls::showFields()
{
    const bool month = fields_.option != PeriodenOption::Standard;
    const bool to = fields_.option == PeriodenOption::Periodenauswahl;
    if (month)
        view_.setCaption(Steuerelement::inpAuswPeriodeTxt, to ? "Auswahl von MM.JJ:" : "Auswahl MM.JJ:");
    view_.setVisible(Steuerelement::inpAuswPeriodeTxt, month);
    view_.setVisible(Steuerelement::inpAuswPeriode, month);
    view_.setVisible(Steuerelement::inpAuswPeriodeBisTxt, to);
    view_.setVisible(Steuerelement::inpAuswPeriodeBis, to);
}

void PeriodControls::set(PeriodenOption option, const std::string& from, const std::string& to)
{
    fields_.option = option;
    view_.setWert(optionButton(option), 1);
    showFields();
    fields_.from = from;
    fields_.to = to;
    view_.setCaption(Steuerelement::inpAuswPeriode, from);
    view_.setCaption(Steuerelement::inpAuswPeriodeBis, to);
}

// The caption names the period the run will export, whichever way it was
// chosen; a button's period ends once the option or a field no longer is
// what its dialog set.
void PeriodControls::showCaption()
{
    if (buttonPeriod_) {
        const ButtonPeriod& b = *buttonPeriod_;
        const bool toCounts = b.chosen.option == PeriodenOption::Periodenauswahl;
        if (fields_.option != b.chosen.option || fields_.from != b.chosen.from
            || (toCounts && fields_.to != b.chosen.to))
            end(false);
    }
    std::string caption = "SAP Export";
    const auto from = monthFieldDate(fields_.from);
    const auto to = monthFieldDate(fields_.to);
    if (fields_.option == PeriodenOption::Monatsauswahl && from)
        caption += PeriodenTitel + Format(*from, "mm.yy");
    else if (fields_.option == PeriodenOption::Periodenauswahl && from && to)
        caption += PeriodenTitel + Format(*from, "mm.yy") + " - " + Format(*to, "mm.yy");
    view_.setCaption(Steuerelement::frmZELSAP, caption);
}

void PeriodControls::end(bool restore)
{
    const ButtonPeriod b = *buttonPeriod_;
    buttonPeriod_.reset();
    view_.setCaption(b.button, buttonCaption(b.button));
    view_.setColours(b.button, farbe::Schaltflaeche, farbe::Schaltflaechentext);
    if (!restore)
        return;
    set(b.before.option, b.before.from, b.before.to);
    showCaption();
}

void PeriodControls::press(Steuerelement button, bool fromTo)
{
    // Only the pressed button says "beenden"; the other one still offers
    // its dialog, and a period chosen there takes the pressed one's place.
    if (buttonPeriod_ && buttonPeriod_->button == button) {
        end(true);
        return;
    }
    if (!dialogs_)
        return;
    state_.AufrufProgramm = program_;
    if (fromTo) {
        VonBisMMJJAuswahl dialog(state_, messages_);
        dialogs_->zeigen(dialog);
    } else {
        PeriodeAuswahl dialog(state_, messages_);
        dialogs_->zeigen(dialog);
    }
    if (!PeriodeGewaehlt(state_))
        return;
    ButtonPeriod b;
    b.button = button;
    b.before = {fields_.option, fields_.from, fields_.to};
    if (buttonPeriod_) {
        // Ending the new period gives back what stood before the first one.
        b.before = buttonPeriod_->before;
        end(false);
    }
    b.chosen = {fromTo ? PeriodenOption::Periodenauswahl : PeriodenOption::Monatsauswahl,
                Format(state_.PeriodeVon, "mm.yy"), fromTo ? Format(state_.PeriodeBis, "mm.yy") : fields_.to};
    set(b.chosen.option, b.chosen.from, b.chosen.to);
    buttonPeriod_ = b;
    view_.setCaption(button, "Periode Auswahl beenden");
    view_.setColours(button, farbe::Hellrot, farbe::Schaltflaechentext);
    showCaption();
    view_.setDefault(Steuerelement::cmdOK);
    view_.setFocus(Steuerelement::cmdOK);
}

} // namespace zelsap
