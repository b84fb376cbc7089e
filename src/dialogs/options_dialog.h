#pragma once
// The options dialog "Zinsliste Optionen": one check box for setting 12
// (print the charge-item numbers). However the dialog is left, the box is
// stored, and the shared PoNrDrucken follows the stored value. A second box
// asks for the control totals page; it holds for the session and is not
// stored, so that the protocol stays as it was unless a clerk asks.
#include "common/error_reporter.h"
#include "common/online_help.h"
#include "component/shared_state.h"
#include "data/data_source.h"

#include <string>

namespace zelsap {

class OptionsDialog {
public:
    // `aeData` is the dialog's own data source on the client database.
    OptionsDialog(SharedState& state, DataSource& aeData, ErrorReporter& errors)
        : state_(state), aeData_(aeData), errors_(errors) {}

    // Connects nothing itself: the caller has pointed AeData at the client
    // database. Loads the check box.
    void Form_Load()
    {
        AeSelect();
        chkControlTotals = state_.PrintControlTotals;
    }
    void AeSelect();
    void AeUpdateCheck();

    void OKButton_Click() { close(); }
    void CancelButton_Click() { close(); }
    // Esc and the close box.
    void Form_QueryUnload() { close(); }
    // F1 and "?": help at the context the export form gives its controls.
    void cmdHilfe_Click(OnlineHelp& help);

    bool chkPoNrDrucken = false;
    bool chkControlTotals = false;
    bool closed() const { return closed_; }

private:
    void close();

    SharedState& state_;
    DataSource& aeData_;
    ErrorReporter& errors_;
    bool loadedValue_ = false;
    bool closed_ = false;
};

// Shows the options dialog modally (the window, or a script in tests).
class OptionsDialogPort {
public:
    virtual ~OptionsDialogPort() = default;
    virtual void present(OptionsDialog& dialog) = 0;
};

} // namespace zelsap
