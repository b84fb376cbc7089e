/*
 * Resets the print flags and page counters so each run starts fresh.
 */
#include "protocol/run_state.h"

namespace zelsap {

void RunState::startPrinting()
{
    gPrintSuppressed = false;
    gHeadingRunning = false;
    gPageBegun = false;
    gPagesNo = 0;
    pagesInRun = 0;
    gGL = "GL";
}

} // namespace zelsap
