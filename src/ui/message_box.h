#pragma once
// The modal message box of the platform. Texts are UTF-8; "\n" is a line break.
#include <deque>
#include <string>
#include <vector>

namespace zelsap {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK, Cancel, Yes, No };

class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    virtual MsgResult show(const std::string& text, MsgButtons buttons = MsgButtons::OK,
                           MsgIcon icon = MsgIcon::None, const std::string& title = {}) = 0;
    // A message with OK and one button more, `button`: true when the user
    // chose that one. Where no window shows it, the message with OK alone.
    virtual bool showWithButton(const std::string& text, MsgIcon icon, const std::string& title,
                                const std::string& /*button*/)
    {
        show(text, MsgButtons::OK, icon, title);
        return false;
    }
};

// For batch runs and tests: records every message and answers from a script.
class ScriptedMessageBox : public MessageBoxPort {
public:
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
        std::string button = {}; // the button more of showWithButton
    };

    // Answers given in turn to questions; afterwards defaultAnswer.
    void script(std::vector<MsgResult> answers);
    MsgResult defaultAnswer = MsgResult::Yes;

    MsgResult show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title) override;
    // Answers with `chooseButton`.
    bool showWithButton(const std::string& text, MsgIcon icon, const std::string& title,
                        const std::string& button) override;
    bool chooseButton = false;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); }

private:
    std::deque<MsgResult> answers_;
    std::vector<Shown> shown_;
};

} // namespace zelsap
