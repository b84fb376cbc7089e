#pragma once
// The two period dialogs: frmPeriodeAuswahl asks for one month,
// frmVonBisMMJJAuswahl for a from-month and a to-month. They hand their
// result back through PeriodeVon, PeriodeBis and AuswAbgebrochen of the
// shared state; AufrufProgramm, set by the caller, chooses the text they
// explain themselves with. A window, a script or a test shows them through
// PeriodDialogPort.
#include "component/shared_state.h"
#include "ui/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace zelsap {

// The caller whose texts speak of the rent roll instead of master data.
inline constexpr const char* RentRollPrintProgram = "rdnZinslDru";

enum class PeriodDialogField { inpAuswPeriode, inpAuswPeriodeBis };

class PeriodDialog {
public:
    PeriodDialog(SharedState& state, MessageBoxPort& messages) : state_(state), messages_(messages) {}
    virtual ~PeriodDialog() = default;

    // Forgets any earlier period, clears the fields and sets the text.
    void Form_Load();
    virtual void cmdOK_Click() = 0;
    // "Vorgang abbrechen" / "Abbrechen".
    void cmdAbbrechen_Click();
    // Esc and the close box: closed, but not cancelled.
    void Form_QueryUnload() { closed_ = true; }

    // --- the controls ---
    std::string inpAuswPeriode;
    std::string lblInfoText;
    // Where a refused entry puts the focus.
    PeriodDialogField focus = PeriodDialogField::inpAuswPeriode;

    bool closed() const { return closed_; }

protected:
    virtual std::string infoText(bool rentRoll) const = 0;
    virtual void clearFields() { inpAuswPeriode.clear(); }
    void message(const std::string& text, PeriodDialogField field);
    void close() { closed_ = true; }
    static std::string masterDataText();

    SharedState& state_;
    MessageBoxPort& messages_;

private:
    bool closed_ = false;
};

// frmPeriodeAuswahl: one month, up to the client's status month.
class PeriodeAuswahl : public PeriodDialog {
public:
    using PeriodDialog::PeriodDialog;
    void cmdOK_Click() override;

private:
    std::string infoText(bool rentRoll) const override;
};

// frmVonBisMMJJAuswahl: a from-month and a to-month.
class VonBisMMJJAuswahl : public PeriodDialog {
public:
    using PeriodDialog::PeriodDialog;
    void cmdOK_Click() override;

    std::string inpAuswPeriodeBis;

private:
    std::string infoText(bool rentRoll) const override;
    void clearFields() override;
};

// The first month frmPeriodeAuswahl refuses ("Vorschau in Zukunft nicht
// möglich"): the month after the status month.
Date PeriodLimit(Date statusMonth);

// What the caller asks after the dialog has closed: not cancelled, and a
// from-date or a to-date other than the zero date.
bool PeriodChosen(const SharedState& state);

// Shows a period dialog modally; runs its Form_Load first, as the window's
// loading does, and returns when it has closed.
class PeriodDialogPort {
public:
    virtual ~PeriodDialogPort() = default;
    virtual void present(PeriodeAuswahl& dialog) = 0;
    virtual void present(VonBisMMJJAuswahl& dialog) = 0;
};

// For the batch host and tests: types the scripted months and leaves the
// dialog as scripted. A dialog that stays open after OK (a refused entry)
// is then left with Esc; with the script used up, every dialog is left
// with Esc at once.
class ScriptedPeriodDialog : public PeriodDialogPort {
public:
    enum class End { OK, Cancel, Esc };
    struct Input {
        std::string from;
        std::string to;
        End end = End::OK;
    };

    void script(std::vector<Input> inputs) { inputs_.assign(inputs.begin(), inputs.end()); }
    void present(PeriodeAuswahl& dialog) override;
    void present(VonBisMMJJAuswahl& dialog) override;
    // The explanatory texts of the dialogs shown, in turn.
    const std::vector<std::string>& infoTexts() const { return infoTexts_; }

private:
    void leave(PeriodDialog& dialog, End end);
    Input next();

    std::deque<Input> inputs_;
    std::vector<std::string> infoTexts_;
};

} // namespace zelsap
