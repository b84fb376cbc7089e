/*
 * Resets the run-wide print flags, page counters and line mode before a print run starts.
 */
#include "protocol/print_state.h"

namespace zelsap {

void PrintState::startRun()
{
    gDruckUnterdrueckt = false;
    gUeberschriftLaeuft = false;
    gSeiteBegonnen = false;
    gSeitenNr = 0;
    seitenImLauf = 0;
    gGL = "GL";
}

} // namespace zelsap
