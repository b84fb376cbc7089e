#pragma once
// The progress of a batch run on standard error: on a terminal one line
// rewritten in place, otherwise a plain line every few seconds. Other
// output to the stream while the line stands starts on a line of its own.
#include "export/run_progress.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

namespace zelsap::app {

class ProgressDisplay {
public:
    using Clock = std::chrono::steady_clock;

    // `terminal`: the stream is a terminal, where the line is rewritten.
    ProgressDisplay(std::ostream& out, bool terminal, Clock::time_point start = Clock::now());
    ~ProgressDisplay(); // the line is cleared, the stream as before
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // Whether it is time to show the progress again.
    bool due(Clock::time_point now = Clock::now()) const;
    void present(const RunProgress& stand, Clock::time_point now = Clock::now());
    // Clears the line on a terminal.
    void end();

    // "Objekte 12/500, Einheiten 1.200, Seiten 252, 0:05 vergangen, noch etwa 3:20"
    static std::string line(const RunProgress& stand, Clock::duration elapsed);

private:
    class Clipboard;

    std::ostream& out_;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point next_;
    std::unique_ptr<Clipboard> puffer_;
};

} // namespace zelsap::app
