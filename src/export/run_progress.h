#pragma once
// How far a run has come, for a display of progress while it runs.
#include <cstdint>

namespace zelsap {

struct RunProgress {
    std::int32_t objekte = 0;       // objects of the selection
    std::int32_t objekteFertig = 0; // of them processed
    std::int32_t einheiten = 0;     // units processed
    std::int32_t seiten = 0;        // protocol pages begun
    // The part of the run done, 0 to 1: the objects done and the share of
    // the units of the object being processed.
    double anteil = 0;
};

} // namespace zelsap
