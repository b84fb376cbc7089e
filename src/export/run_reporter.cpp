/*
 * Filters one run's error reports before they reach the wrapped reporter. beginRun resets the
 * counts, report passes on the first report of each location, number and text and counts the
 * repeats, and endRun sends one summary for each repeated error. The first error that stops the
 * run is passed on, calls the pause callback and silences everything after it until the next
 * beginRun. Reports made outside a run go straight through and are kept in before_, which the next
 * beginRun either takes over or drops.
 */
#include "export/run_reporter.h"

namespace zelsap {

void RunReporter::beginRun(bool withPrevious)
{
    running_ = true;
    // Cleared here so that the next run can be stopped, and paused, once again.
    stoppingError_.reset();
    reportCount_ = 0;
    seen_.clear();
    repeated_.clear();
    if (withPrevious)
        for (const Repeated& w : before_) {
            // Already reported: only counted, and a repeat in the run is one.
            reportCount_ += w.times;
            // These entries already reached the wrapped reporter when they were made, so a repeat
            // in this run only raises their count.
            seen_.try_emplace(Key{w.location, w.error.number(), w.error.description()}, repeated_.size());
            repeated_.push_back(w);
        }
    before_.clear();
}

void RunReporter::report(const std::string& location, const RuntimeError& error)
{
    if (!running_) {
        before_.push_back({location, error, 1});
        inner_.report(location, error);
        return;
    }
    // After the run has been stopped, further errors are its consequences.
    if (stoppingError_)
        return;
    if (error.stopsRun()) {
        stoppingError_ = error;
        inner_.report(location, error);
        pause_();
        return;
    }
    ++reportCount_;
    // Example: the same location, number and text three times gives one report now, a count of 3
    // and a reportCount of 3, and one summary at endRun.
    const auto [it, fresh] = seen_.try_emplace(Key{location, error.number(), error.description()},
                                                repeated_.size());
    if (fresh) {
        repeated_.push_back({location, error, 1});
        inner_.report(location, error);
        return;
    }
    ++repeated_[it->second].times;
}

void RunReporter::endRun()
{
    running_ = false;
    for (const Repeated& w : repeated_) {
        if (w.times < 2)
            continue;
        inner_.report(w.location, RuntimeError(w.error.number(),
                                               w.error.description() + " (in diesem Lauf " + std::to_string(w.times)
                                                   + "-mal aufgetreten, nur das erste Mal gemeldet)",
                                               w.error.helpFile(), w.error.helpContext()));
    }
    seen_.clear();
    repeated_.clear();
    before_.clear();
}

std::vector<std::string> RunReporter::reportedErrors() const
{
    const auto text = [](const RuntimeError& e) { return "Fehler " + std::to_string(e.number()) + ": " + e.description(); };
    std::vector<std::string> list;
    for (const Repeated& w : repeated_)
        list.push_back(text(w.error) + (w.times > 1 ? " (" + std::to_string(w.times) + "-mal)" : ""));
    if (stoppingError_)
        list.push_back(text(*stoppingError_));
    return list;
}

} // namespace zelsap
