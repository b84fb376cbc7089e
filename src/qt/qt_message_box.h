#pragma once
// The platform's message box and input box as Qt dialogs with German
// buttons, modal over the window the user is working in.
#include "ui/input_box.h"
#include "ui/message_box.h"

class QWidget;

namespace zelsap {

// The caption of a message that names none, as the host's boxes show the
// application's title.
inline constexpr const char* StandardMessageTitle = "SAP Export";

class QtMessageBox : public MessageBoxPort {
public:
    MsgResult show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override;
    // The button more is named "cmdZusatz"; OK stays the default.
    bool showWithButton(const std::string& text, MsgIcon icon, const std::string& title,
                        const std::string& button) override;
};

class QtInputBox : public InputBoxPort {
public:
    // "" when the user cancels.
    std::string ask(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) override;
};

// The window a new dialog belongs to: the open modal dialog, else the
// active window; none when no window is up.
QWidget* dialogOwner();

} // namespace zelsap
