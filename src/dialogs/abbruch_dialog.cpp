/*
 * Answers an AbbruchDialog without a window: counts the question, loads the form, then calls the
 * handler for the scripted answer.
 */
#include "dialogs/abbruch_dialog.h"

namespace zelsap {

void ScriptedAbbruchDialog::zeigen(AbbruchDialog& dialog)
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
