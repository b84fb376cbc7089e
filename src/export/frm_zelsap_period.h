#pragma once
// The period of the export form: the option buttons, the period fields,
// the two period buttons and the caption. A month or period chosen through
// a button's dialog is put into the option buttons and fields the run
// reads, so the run exports what the caption announces. The button stays
// pressed (light red, "Periode Auswahl beenden") while that choice stands;
// pressing either button again gives back the option and fields of before.
#include "export/export_form_view.h"
#include "protocol/header_source.h"

#include <optional>
#include <string>

namespace zelsap {

class MessageBoxPort;
class PeriodDialogPort;
struct SharedState;

// The form's period controls, which the run reads: the option buttons
// (periodMode), inpAuswPeriode and inpAuswPeriodeBis.
struct PeriodFields {
    PeriodOption& option;
    std::string& from;
    std::string& to;
};

class PeriodControls {
public:
    // `dialogs`: the dialogs of the period buttons; none: the buttons do
    // nothing. `program` is handed to them as the calling program.
    PeriodControls(PeriodFields fields, ExportFormView& view, SharedState& state, MessageBoxPort& messages,
                   PeriodDialogPort* dialogs, std::string program);

    // One of the two period buttons pressed; `fromTo` for the one that asks
    // for a from- and to-month.
    void press(Control button, bool fromTo);
    // The captions and fields of the selected option.
    void showFields();
    // The form's caption, after the option or a field changed.
    void showCaption();

private:
    void set(PeriodOption option, const std::string& from, const std::string& to);
    // Ends a button's period; `restore` gives back what it replaced.
    void end(bool restore);

    PeriodFields fields_;
    ExportFormView& view_;
    SharedState& state_;
    MessageBoxPort& messages_;
    PeriodDialogPort* dialogs_;
    std::string program_;
    // The period a button's dialog put into the option buttons and fields,
    // and what it replaced; none while no button is pressed.
    struct Choice {
        PeriodOption option = PeriodOption::Standard;
        std::string from, to;
    };
    struct ButtonPeriod {
        Control button = Control::cmdMonatAuswahl;
        Choice chosen, before;
    };
    std::optional<ButtonPeriod> buttonPeriod_;
};

} // namespace zelsap
