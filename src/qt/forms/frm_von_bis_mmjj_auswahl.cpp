/*
 * Window for a from-to month choice: PeriodDialogWindow wires the info label and buttons, and this
 * class copies both fields into the dialog and maps field requests onto them.
 */
#include "qt/forms/frm_von_bis_mmjj_auswahl.h"

#include "ui_frm_von_bis_mmjj_auswahl.h"

namespace zelsap {

FrmVonBisMMJJAuswahl::FrmVonBisMMJJAuswahl(VonBisMMJJAuswahl& dialog, QWidget* owner)
    : PeriodDialogWindow(dialog, owner), dialog_(dialog), ui_(std::make_unique<Ui::frmVonBisMMJJAuswahl>())
{
    ui_->setupUi(this);
    wireUp(*ui_->lblInfoText, *ui_->cmdOK, *ui_->cmdAbbrechen);
}

FrmVonBisMMJJAuswahl::~FrmVonBisMMJJAuswahl() = default;

void FrmVonBisMMJJAuswahl::readFields()
{
    dialog_.inpAuswPeriode = ui_->inpAuswPeriode->value();
    dialog_.inpAuswPeriodeBis = ui_->inpAuswPeriodeBis->value();
}

InputFeld& FrmVonBisMMJJAuswahl::field(PeriodDialogField field)
{
    // Any field other than inpAuswPeriodeBis maps to the from-month.
    return field == PeriodDialogField::inpAuswPeriodeBis ? *ui_->inpAuswPeriodeBis : *ui_->inpAuswPeriode;
}

} // namespace zelsap
