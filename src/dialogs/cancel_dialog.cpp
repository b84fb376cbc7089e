#include "dialogs/cancel_dialog.h"

namespace zelsap {

void ScriptedCancelDialog::zeigen(CancelDialog& dialog)
{
    ++gefragt_;
    dialog.Form_Load();
    switch (antwort_) {
    case Antwort::Ja: dialog.cmdAbbrechen_Click(); break;
    case Antwort::Nein: dialog.cmdFortsetzen_Click(); break;
    case Antwort::Schliessen: dialog.Form_QueryUnload(); break;
    }
}

} // namespace zelsap
