#pragma once
// The two period dialogs: frmPeriodeAuswahl asks for one month,
// frmVonBisMMJJAuswahl for a from-month and a to-month. They hand their
// result back through PeriodeVon, PeriodeBis and AuswAbgebrochen of the
// shared state; AufrufProgramm, set by the caller, chooses the text they
// explain themselves with. A window, a script or a test shows them through
// PeriodenDialogPort.
#include "component/shared_state.h"
#include "ui/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace zelsap {

// The caller whose texts speak of the rent roll instead of master data.
inline constexpr const char* ZinslisteDruckProgramm = "rdnZinslDru";

enum class PeriodenFeld { inpAuswPeriode, inpAuswPeriodeBis };

class PeriodenDialog {
public:
    PeriodenDialog(SharedState& state, MessageBoxPort& messages) : state_(state), messages_(messages) {}
    virtual ~PeriodenDialog() = default;

    // Forgets any earlier period, clears the fields and sets the text.
    void Form_Load();
    virtual void cmdOK_Click() = 0;
    // "Vorgang abbrechen" / "Abbrechen".
    void cmdAbbrechen_Click();
    // Esc and the close box: closed, but not cancelled.
    void Form_QueryUnload() { geschlossen_ = true; }

    // --- the controls ---
    std::string inpAuswPeriode;
    std::string lblInfoText;
    // Where a refused entry puts the focus.
    PeriodenFeld fokus = PeriodenFeld::inpAuswPeriode;

    bool geschlossen() const { return geschlossen_; }

protected:
    virtual std::string infoText(bool zinsliste) const = 0;
    virtual void felderLeeren() { inpAuswPeriode.clear(); }
    void meldung(const std::string& text, PeriodenFeld feld);
    void schliessen() { geschlossen_ = true; }
    static std::string stammdatenText();

    SharedState& state_;
    MessageBoxPort& messages_;

private:
    bool geschlossen_ = false;
};

// frmPeriodeAuswahl: one month, up to the client's status month.
class PeriodeAuswahl : public PeriodenDialog {
public:
    using PeriodenDialog::PeriodenDialog;
    void cmdOK_Click() override;

private:
    std::string infoText(bool zinsliste) const override;
};

// frmVonBisMMJJAuswahl: a from-month and a to-month.
class VonBisMMJJAuswahl : public PeriodenDialog {
public:
    using PeriodenDialog::PeriodenDialog;
    void cmdOK_Click() override;

    std::string inpAuswPeriodeBis;

private:
    std::string infoText(bool zinsliste) const override;
    void felderLeeren() override;
};

// The first month frmPeriodeAuswahl refuses ("Vorschau in Zukunft nicht
// möglich"): the month after the status month.
Date PeriodenGrenze(Date statusMonat);

// What the caller asks after the dialog has closed: not cancelled, and a
// from-date or a to-date other than the zero date.
bool PeriodeGewaehlt(const SharedState& state);

// Shows a period dialog modally; runs its Form_Load first, as the window's
// loading does, and returns when it has closed.
class PeriodenDialogPort {
public:
    virtual ~PeriodenDialogPort() = default;
    virtual void zeigen(PeriodeAuswahl& dialog) = 0;
    virtual void zeigen(VonBisMMJJAuswahl& dialog) = 0;
};

// For the batch host and tests: types the scripted months and leaves the
// dialog as scripted. A dialog that stays open after OK (a refused entry)
// is then left with Esc; with the script used up, every dialog is left
// with Esc at once.
class ScriptedPeriodenDialog : public PeriodenDialogPort {
public:
    enum class Ende { OK, Abbrechen, Esc };
    struct Eingabe {
        std::string von;
        std::string bis;
        Ende ende = Ende::OK;
    };

    void script(std::vector<Eingabe> eingaben) { eingaben_.assign(eingaben.begin(), eingaben.end()); }
    void zeigen(PeriodeAuswahl& dialog) override;
    void zeigen(VonBisMMJJAuswahl& dialog) override;
    // The explanatory texts of the dialogs shown, in turn.
    const std::vector<std::string>& infoTexte() const { return infoTexte_; }

private:
    void verlassen(PeriodenDialog& dialog, Ende ende);
    Eingabe naechste();

    std::deque<Eingabe> eingaben_;
    std::vector<std::string> infoTexte_;
};

} // namespace zelsap
