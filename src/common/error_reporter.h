#pragma once
// Report and go on: every procedure of the system reports a failing step
// with its location text and carries on with the next one. This is the one
// place that does it; procedures list their steps instead of catching.
#include "common/runtime_error.h"

#include <exception>
#include <string>
#include <utility>

namespace zelsap {

// The running component reports through ErrorProgramReporter
// (common/fehler_melden.h), which hands the error to the host's
// error-message program; tests use RecordingErrorReporter below.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // Called with the location text (for example "rdnZELSAP, in cmdOK_Click")
    // and the error of a failed step.
    virtual void report(const std::string& location, const RuntimeError& error) = 0;
};

// The error of any exception, as the report shows it.
RuntimeError asRuntimeError(const std::exception& error);

// Runs the steps of one procedure. A step that throws is reported under the
// procedure's location text; the next step runs all the same.
class Procedure {
public:
    Procedure(ErrorReporter& reporter, std::string location)
        : reporter_(reporter), location_(std::move(location)) {}

    // Returns true when the step ran without error.
    template <typename Step>
    bool step(Step&& body)
    {
        try {
            std::forward<Step>(body)();
            return true;
        } catch (const RuntimeError& error) {
            reporter_.report(location_, error);
        } catch (const std::exception& error) {
            reporter_.report(location_, asRuntimeError(error));
        }
        failed_ = true;
        return false;
    }

    bool anyFailed() const { return failed_; }
    const std::string& location() const { return location_; }

private:
    ErrorReporter& reporter_;
    std::string location_;
    bool failed_ = false;
};

} // namespace zelsap

#include <vector>

namespace zelsap {

// Keeps every report, for tests and for hosts that show reports later.
class RecordingErrorReporter : public ErrorReporter {
public:
    struct Entry {
        std::string location;
        std::int32_t number;
        std::string description;
    };
    void report(const std::string& location, const RuntimeError& error) override
    {
        entries.push_back({location, error.number(), error.description()});
    }
    std::vector<Entry> entries;
};

} // namespace zelsap
