#pragma once
// The cancel question of a running export ("Verarbeitung Abbrechen"). Its
// only result is gAbbruch: true after "Ja", false after "Nein" or when the
// dialog is closed any other way. A window, the batch host or a test shows
// it through CancelDialogPort.
#include "component/shared_state.h"
#include "ui/message_box.h"

#include <string>

namespace zelsap {

class CancelDialog {
public:
    explicit CancelDialog(SharedState& state) : state_(state) {}

    void Form_Load() { state_.gAbbruch = false; }
    void cmdAbbrechen_Click() { state_.gAbbruch = true; closed_ = true; }
    void cmdFortsetzen_Click() { closed_ = true; }
    // The close box and Esc: closed without an answer, which counts as "Nein".
    void Form_QueryUnload() { closed_ = true; }

    bool closed() const { return closed_; }

private:
    SharedState& state_;
    bool closed_ = false;
};

// Shows the dialog modally: calls Form_Load, then one of the handlers
// according to the user's choice.
class CancelDialogPort {
public:
    virtual ~CancelDialogPort() = default;
    virtual void present(CancelDialog& dialog) = 0;
};

// For the batch host and tests: answers every question the same way, or
// from a script; counts how often it was asked.
class ScriptedCancelDialog : public CancelDialogPort {
public:
    explicit ScriptedCancelDialog(MsgResult answer = MsgResult::Yes) : answer_(answer) {}
    void present(CancelDialog& dialog) override;
    int asked() const { return asked_; }

private:
    MsgResult answer_;
    int asked_ = 0;
};

} // namespace zelsap
