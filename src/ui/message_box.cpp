/*
 * A message box for scripts that records every message and takes its answers to questions from a
 * queue.
 */
#include "ui/message_box.h"

namespace zelsap {

void ScriptedMessageBox::script(std::vector<MsgResult> answers) { answers_.assign(answers.begin(), answers.end()); }

MsgResult ScriptedMessageBox::show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                   const std::string& title)
{
    shown_.push_back({text, buttons, icon, title});
    // Messages with OK alone answer OK without using up a script answer, so a script lists answers
    // to questions only.
    if (buttons == MsgButtons::OK)
        return MsgResult::OK;
    if (!answers_.empty()) {
        const MsgResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // Once the script is used up, defaultAnswer answers, which is Yes unless it has been changed.
    return defaultAnswer;
}

bool ScriptedMessageBox::showWithButton(const std::string& text, MsgIcon icon, const std::string& title,
                                        const std::string& button)
{
    // Recorded with OK as its buttons, plus the name of the extra button; the answer is always
    // chooseButton.
    shown_.push_back({text, MsgButtons::OK, icon, title, button});
    return chooseButton;
}

std::vector<std::string> ScriptedMessageBox::texts() const
{
    std::vector<std::string> out;
    for (const auto& s : shown_)
        out.push_back(s.text);
    return out;
}

} // namespace zelsap
