/*
 * Window for a single-month choice: PeriodDialogWindow wires the info label and the two buttons,
 * and this class only copies its one field into the dialog.
 */
#include "qt/forms/frm_periode_auswahl.h"

#include "ui_frm_periode_auswahl.h"

namespace zelsap {

FrmPeriodeAuswahl::FrmPeriodeAuswahl(PeriodeAuswahl& dialog, QWidget* owner)
    : PeriodDialogWindow(dialog, owner), dialog_(dialog), ui_(std::make_unique<Ui::frmPeriodeAuswahl>())
{
    ui_->setupUi(this);
    wireUp(*ui_->lblInfoText, *ui_->cmdOK, *ui_->cmdAbbrechen);
}

FrmPeriodeAuswahl::~FrmPeriodeAuswahl() = default;

void FrmPeriodeAuswahl::readFields() { dialog_.inpAuswPeriode = ui_->inpAuswPeriode->value(); }

// There is one field, so it answers for whichever field is asked.
InputFeld& FrmPeriodeAuswahl::field(PeriodDialogField) { return *ui_->inpAuswPeriode; }

} // namespace zelsap
