#pragma once
// The error-message program rdnAllgError as a window: the error's text
// with its number, the place where it happened and the program, under a
// stop sign; it returns when the user has closed it.
#include "ui/error_message_program.h"

#include <iosfwd>
#include <memory>

class QMessageBox;

namespace zelsap {

class QtErrorMessageProgram : public ErrorMessageValues {
public:
    void show() override;
    // The window of the report, not yet shown.
    std::unique_ptr<QMessageBox> window() const;
};

// Registers "rdnAllgError": a window while the application shows one,
// otherwise the report on `batchOut` (standard error of a batch run).
void registerQtErrorMessageProgram(SiblingRegistry& registry, std::ostream& batchOut);

} // namespace zelsap
