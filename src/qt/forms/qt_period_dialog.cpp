#include "qt/forms/qt_period_dialog.h"

#include "qt/forms/frm_periode_auswahl.h"
#include "qt/forms/frm_von_bis_mmjj_auswahl.h"

namespace zelsap {

void QtPeriodDialog::zeigen(PeriodeAuswahl& dialog)
{
    dialog.Form_Load();
    FrmPeriodeAuswahl fenster(dialog, owner_);
    fenster.exec();
}

void QtPeriodDialog::zeigen(VonBisMMJJAuswahl& dialog)
{
    dialog.Form_Load();
    FrmVonBisMMJJAuswahl fenster(dialog, owner_);
    fenster.exec();
}

} // namespace zelsap
