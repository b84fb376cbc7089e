/*
 * Loads each period dialog's logic, then runs its window modally over the owner until the window
 * closes.
 */
#include "qt/forms/qt_period_dialog.h"

#include "qt/forms/frm_periode_auswahl.h"
#include "qt/forms/frm_von_bis_mmjj_auswahl.h"

namespace zelsap {

void QtPeriodDialog::present(PeriodeAuswahl& dialog)
{
    dialog.Form_Load();
    FrmPeriodeAuswahl window(dialog, owner_);
    window.exec();
}

void QtPeriodDialog::present(VonBisMMJJAuswahl& dialog)
{
    dialog.Form_Load();
    FrmVonBisMMJJAuswahl window(dialog, owner_);
    window.exec();
}

} // namespace zelsap
