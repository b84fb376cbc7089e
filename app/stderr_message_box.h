#pragma once
// Messages of a batch run on standard error, with their German texts;
// Yes/No questions get the answer given on the command line.
#include "ui/message_box.h"

#include <iostream>

namespace zelsap::app {

class StderrMessageBox : public MessageBoxPort {
public:
    explicit StderrMessageBox(bool answerYes) : answerYes_(answerYes) {}
    MsgResult show(const std::string& text, MsgButtons buttons, MsgIcon, const std::string& title) override
    {
        std::cerr << (title.empty() ? std::string("Meldung") : title) << ": " << text << '\n';
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: {
            const MsgResult answer = answerYes_ ? MsgResult::Yes : MsgResult::No;
            std::cerr << "  -> " << (answerYes_ ? "Ja" : "Nein") << '\n';
            return answer;
        }
        case MsgButtons::OKCancel:
        case MsgButtons::OK: return MsgResult::OK;
        }
        return MsgResult::OK;
    }

private:
    bool answerYes_;
};

} // namespace zelsap::app
