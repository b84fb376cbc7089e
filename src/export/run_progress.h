#pragma once
// How far a run has come, for a display of progress while it runs.
#include <chrono>
#include <cstdint>
#include <string>

namespace zelsap {

struct RunProgress {
    std::int32_t objects = 0;       // objects of the selection
    std::int32_t objectsDone = 0; // of them processed
    std::int32_t units = 0;     // units processed
    std::int32_t pages = 0;        // protocol pages begun
    // The part of the run done, 0 to 1: the objects done and the share of
    // the units of the object being processed.
    double share = 0;
};

// "3:20", "1:02:05".
std::string durationText(std::chrono::seconds s);
// "Objekte 12/500".
std::string objectsDoneText(const RunProgress& stand);
// "noch etwa 3:20", estimated from the share done in `elapsed`; empty
// while too little is done to tell, and once all is.
std::string timeLeftText(const RunProgress& stand, std::chrono::steady_clock::duration elapsed);
// "Objekte 12/500, Einheiten 1.200, Seiten 252, 0:05 vergangen, noch etwa 3:20"
std::string runProgressText(const RunProgress& stand, std::chrono::steady_clock::duration elapsed);

} // namespace zelsap
