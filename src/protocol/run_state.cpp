#include "protocol/run_state.h"

namespace zelsap {

void RunState::startPrinting()
{
    gDruckUnterdrueckt = false;
    gUeberschriftLaeuft = false;
    gSeiteBegonnen = false;
    gSeitenNr = 0;
    seitenImLauf = 0;
    gGL = "GL";
}

} // namespace zelsap
