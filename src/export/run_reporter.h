#pragma once
// The reports of one run, in front of the form's reporter. A failed write
// of an output (RuntimeError::stopsRun) stops the run: it is reported once
// with its cause, and what follows from it is not reported again. An error
// repeated at the same place (location, number and text alike) is reported
// the first time only; when the run ends, one more report says how often it
// came. Outside a run every report passes straight through; a host whose
// run is the form's whole life (a batch run) counts those made since the
// last run for the next one.
#include "common/error_reporter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zelsap {

class RunReporter : public ErrorReporter {
public:
    // `pause` is called once, at the first error that stops the run.
    RunReporter(ErrorReporter& inner, std::function<void()> pause)
        : inner_(inner), pause_(std::move(pause)) {}

    void report(const std::string& location, const RuntimeError& error) override;

    // `withPrevious`: the reports made since the last run ended count for
    // this one, as if it had made them.
    void beginRun(bool withPrevious = false);
    // Reports how often each repeated error came, and ends the run.
    void endRun();

    // The error that stopped the run, if one did.
    const std::optional<RuntimeError>& stoppingError() const { return stoppingError_; }
    // Reports of this run, repeats included; the stopping error and what
    // followed it are not counted.
    std::int64_t reportCount() const { return reportCount_; }
    // The errors this run reported, each once, as "Fehler N: text", a
    // repeated one with how often it came; the stopping error last.
    std::vector<std::string> reportedErrors() const;

private:
    struct Repeated {
        std::string location;
        RuntimeError error;
        std::int64_t times;
    };
    using Key = std::tuple<std::string, std::int32_t, std::string>;

    ErrorReporter& inner_;
    std::function<void()> pause_;
    bool running_ = false;
    std::optional<RuntimeError> stoppingError_;
    std::int64_t reportCount_ = 0;
    std::map<Key, std::size_t> seen_;
    std::vector<Repeated> repeated_;
    // Reports outside a run since the last one ended.
    std::vector<Repeated> before_;
};

} // namespace zelsap
