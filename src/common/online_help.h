#pragma once
// The online help of the component (module mdlFehlerRD, help half): checks
// that the help file of call parameter 7 is defined and exists before help
// is opened at a control's context.
#include "common/error_reporter.h"
#include "values/variant.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"

#include <cstdint>
#include <string>

namespace zelsap {

class OnlineHelp {
public:
    // `component` begins the error location ("rdnZELSAP" or "rdnBeSAP").
    OnlineHelp(MessageBoxPort& messages, ErrorReporter& reporter, HelpViewer& viewer,
                std::string component = "rdnZELSAP")
        : messages_(messages), reporter_(reporter), viewer_(viewer), component_(std::move(component)) {}

    // Takes the help file from call parameter 7 and sets HilfeOk: False with
    // a message when the file is undefined or missing. A parameter that is
    // no text is reported and also means no help.
    bool HilfeAufrufChk(const Variant& parameter7);
    bool HilfeOk() const { return hilfeOk_; }
    // The application's help file, as last set by HilfeAufrufChk.
    const std::string& helpFile() const { return helpFile_; }

    // What pressing F1 or the help button does after the check: opens the
    // help file at the context when HilfeOk.
    void ShowHelp(std::int32_t context);

private:
    MessageBoxPort& messages_;
    ErrorReporter& reporter_;
    HelpViewer& viewer_;
    std::string component_;
    std::string helpFile_;
    bool hilfeOk_ = false;
};

} // namespace zelsap
