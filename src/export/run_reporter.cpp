#include "export/run_reporter.h"

namespace zelsap {

void RunReporter::beginRun(bool mitVorherigen)
{
    laeuft_ = true;
    stoppingError_.reset();
    reportCount_ = 0;
    gesehen_.clear();
    wiederholt_.clear();
    if (mitVorherigen)
        for (const Repeated& w : vorher_) {
            // Already reported: only counted, and a repeat in the run is one.
            reportCount_ += w.mal;
            gesehen_.try_emplace(Key{w.location, w.error.number(), w.error.description()}, wiederholt_.size());
            wiederholt_.push_back(w);
        }
    vorher_.clear();
}

void RunReporter::report(const std::string& location, const RuntimeError& error)
{
    if (!laeuft_) {
        vorher_.push_back({location, error, 1});
        inner_.report(location, error);
        return;
    }
    // After the run has been stopped, further errors are its consequences.
    if (stoppingError_)
        return;
    if (error.stopsRun()) {
        stoppingError_ = error;
        inner_.report(location, error);
        anhalten_();
        return;
    }
    ++reportCount_;
    const auto [it, neu] = gesehen_.try_emplace(Key{location, error.number(), error.description()},
                                                wiederholt_.size());
    if (neu) {
        wiederholt_.push_back({location, error, 1});
        inner_.report(location, error);
        return;
    }
    ++wiederholt_[it->second].mal;
}

void RunReporter::endRun()
{
    laeuft_ = false;
    for (const Repeated& w : wiederholt_) {
        if (w.mal < 2)
            continue;
        inner_.report(w.location, RuntimeError(w.error.number(),
                                               w.error.description() + " (in diesem Lauf " + std::to_string(w.mal)
                                                   + "-mal aufgetreten, nur das erste Mal gemeldet)",
                                               w.error.helpFile(), w.error.helpContext()));
    }
    gesehen_.clear();
    wiederholt_.clear();
    vorher_.clear();
}

std::vector<std::string> RunReporter::reportedErrors() const
{
    const auto text = [](const RuntimeError& e) { return "Fehler " + std::to_string(e.number()) + ": " + e.description(); };
    std::vector<std::string> liste;
    for (const Repeated& w : wiederholt_)
        liste.push_back(text(w.error) + (w.mal > 1 ? " (" + std::to_string(w.mal) + "-mal)" : ""));
    if (stoppingError_)
        liste.push_back(text(*stoppingError_));
    return liste;
}

} // namespace zelsap
