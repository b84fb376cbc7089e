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
    void cmdAbbrechen_Click() { state_.gAbbruch = true; geschlossen_ = true; }
    void cmdFortsetzen_Click() { geschlossen_ = true; }
    // The close box and Esc: closed without an answer, which counts as "Nein".
    void Form_QueryUnload() { geschlossen_ = true; }

    bool closed() const { return geschlossen_; }

private:
    SharedState& state_;
    bool geschlossen_ = false;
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
    explicit ScriptedCancelDialog(MsgResult antwort = MsgResult::Yes) : antwort_(antwort) {}
    void present(CancelDialog& dialog) override;
    int asked() const { return gefragt_; }

private:
    MsgResult antwort_;
    int gefragt_ = 0;
};

} // namespace zelsap
