/*
 * Answers a CancelDialog without a window: counts the question, loads it, then calls the scripted
 * answer's handler; OK and Cancel close it unanswered.
 */
#include "dialogs/cancel_dialog.h"

namespace zelsap {

void ScriptedCancelDialog::present(CancelDialog& dialog)
{
    ++asked_;
    dialog.Form_Load();
    switch (answer_) {
    case MsgResult::Yes: dialog.cmdAbbrechen_Click(); break;
    case MsgResult::No: dialog.cmdFortsetzen_Click(); break;
    case MsgResult::OK:
    case MsgResult::Cancel: dialog.Form_QueryUnload(); break;
    }
}

} // namespace zelsap
