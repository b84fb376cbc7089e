/*
 * Wraps inner_ for the span of a run, from laufBeginnen to laufBeenden. Within it, each distinct
 * error (same location, number and description) reaches inner_ once, and repeats are only counted.
 * The first run-stopping error is forwarded, triggers anhalten_, and silences every later error
 * until the next laufBeginnen.
 */
#include "export/lauf_melder.h"

namespace zelsap {

void LaufMelder::laufBeginnen()
{
    laeuft_ = true;
    abbruchFehler_.reset();
    meldungen_ = 0;
    gesehen_.clear();
    wiederholt_.clear();
}

// Outside a run every error passes straight to inner_, with no counting or deduplication.
void LaufMelder::report(const std::string& location, const RuntimeError& error)
{
    if (!laeuft_) {
        inner_.report(location, error);
        return;
    }
    // After the run has been stopped, further errors are its consequences.
    if (abbruchFehler_)
        return;
    if (error.stopsRun()) {
        abbruchFehler_ = error;
        inner_.report(location, error);
        anhalten_();
        return;
    }
    ++meldungen_;
    // The value offered is the index the new entry will get in wiederholt_; on a duplicate key
    // nothing is inserted and it->second points at the first entry.
    const auto [it, neu] = gesehen_.try_emplace(Schluessel{location, error.number(), error.description()},
                                                wiederholt_.size());
    if (neu) {
        wiederholt_.push_back({location, error, 1});
        inner_.report(location, error);
        return;
    }
    ++wiederholt_[it->second].mal;
}

void LaufMelder::laufBeenden()
{
    laeuft_ = false;
    for (const Wiederholt& w : wiederholt_) {
        if (w.mal < 2)
            continue;
        // Only repeated errors get a closing report; one seen 3 times was forwarded once and is
        // now reported again with "3-mal" added.
        inner_.report(w.location, RuntimeError(w.error.number(),
                                               w.error.description() + " (in diesem Lauf " + std::to_string(w.mal)
                                                   + "-mal aufgetreten, nur das erste Mal gemeldet)",
                                               w.error.helpFile(), w.error.helpContext()));
    }
    gesehen_.clear();
    wiederholt_.clear();
}

} // namespace zelsap
