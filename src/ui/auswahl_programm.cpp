/*
 * Turns a selection result into the from/to fields of an object range and a unit range.
 */
#include "ui/auswahl_programm.h"

namespace zelsap {

std::optional<BereichsFelder> AuswahlBereich(AuswahlArt art, const AuswahlErgebnis& ergebnis)
{
    // An object number of 0 or below gives no range. Object 12 gives 12–12 with units 1–9999, and
    // a unit choice of 12/3 gives 12–12 and 3–3.
    if (ergebnis.objNr <= 0)
        return std::nullopt;
    const std::string obj = std::to_string(ergebnis.objNr);
    if (art == AuswahlArt::Objekt)
        return BereichsFelder{obj, obj, "1", "9999"};
    const std::string be = std::to_string(ergebnis.beNr);
    return BereichsFelder{obj, obj, be, be};
}

} // namespace zelsap
