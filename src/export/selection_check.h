#pragma once
// The checks of a run's selection before anything is opened or written:
// the range must be whole numbers in order, the period fields months in
// order, after the first month of the VAT table. A month beyond the status
// month is asked about. The clerk is told why through the message box;
// the check names the field at fault, for the form to put the focus on.
#include "common/mwst_tabelle.h"
#include "export/export_form_view.h"
#include "export/form_variant.h"
#include "export/run_options.h"
#include "protocol/run_state.h"
#include "ui/message_box.h"
#include "values/date.h"

#include <optional>
#include <string>

namespace zelsap {

class SelectionCheck {
public:
    // Sets the run's range of units, its period and its status date in `run`.
    SelectionCheck(const RunOptions& options, const FormVariant& variant, RunState& run, MessageBoxPort& messages,
                   MwstTabelle& vat, Date statusMonth)
        : o_(options), variant_(variant), run_(run), messages_(messages), vat_(vat), statusMonth_(statusMonth)
    {
    }

    // None when the selection may run; else the field at fault (the clerk
    // was told why, or answered that the run stops).
    std::optional<Control> run();
    // The range as checked, without blanks.
    const std::string& fromNumber() const { return from_; }
    const std::string& toNumber() const { return to_; }

private:
    enum class Check { Further, Cancel };
    Check CheckSelection();
    Check CheckPeriod();
    // The to-month of a period selection, once the from-month `from` passed.
    Check periodEndCheck(Date from, Date status);
    Check refuse(const std::string& text, Control focus, const std::string& title = {});
    // Asks whether to stop (the answer "Ja" stops at the field).
    bool stopAsked(const std::string& text, Control focus);

    const RunOptions& o_;
    const FormVariant& variant_;
    RunState& run_;
    MessageBoxPort& messages_;
    MwstTabelle& vat_;
    Date statusMonth_;
    std::optional<Control> fieldAtFault_;
    std::string from_, to_;
};

} // namespace zelsap
