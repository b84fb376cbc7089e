#pragma once
// The general error report (module mdlFehlerRD): hands an error with its
// location to the host's error-message program rdnAllgError and carries on.
// This is the ErrorReporter of the running component.
#include "common/error_reporter.h"
#include "ui/error_message_program.h"
#include "ui/message_box.h"
#include "ui/sibling_components.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelsap {

class ErrorProgramReporter : public ErrorReporter {
public:
    // gFehlerOrt and gProgrammName are the component's shared state.
    ErrorProgramReporter(std::string& gFehlerOrt, const std::string& gProgrammName, const SiblingRegistry& siblings,
                         MessageBoxPort& messages)
        : errorLocation_(gFehlerOrt), programName_(gProgrammName), siblings_(siblings), messages_(messages) {}

    // Sets gFehlerOrt to the location and calls FehlerMelden.
    void report(const std::string& location, const RuntimeError& error) override;

    // Reports the error under the gFehlerOrt in force: a new rdnAllgError
    // object takes number, text, help file, help context (as text), program
    // name, location, two empty values and False, shows them and gives its
    // answer; gFehlerOrt is cleared. When that fails, a short message says
    // so (nothing for error 482) and gFehlerOrt stays.
    void FehlerMelden(const RuntimeError& error);

    std::int16_t FehlerAntwort() const { return fehlerAntwort_; }
    const ErrorMessageProgram* FehlerObjekt() const { return fehlerObjekt_.get(); }

private:
    std::string& errorLocation_;
    const std::string& programName_;
    const SiblingRegistry& siblings_;
    MessageBoxPort& messages_;
    std::unique_ptr<ErrorMessageProgram> fehlerObjekt_;
    std::int16_t fehlerAntwort_ = 0;
};

} // namespace zelsap
