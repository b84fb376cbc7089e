#pragma once
// The state one export run keeps between its procedures: the keys of the
// object and unit being processed, the period and its VAT slice, the
// counters and the flags the protocol header reads.
#include "common/currency.h"
#include "common/date.h"
#include "protocol/header_source.h"
#include "protocol/run_context.h"

#include <cstdint>
#include <string>

namespace zelsap {

struct LaufZustand {
    PeriodenOption modus = PeriodenOption::Standard;
    std::string ObjNrText = "00000";
    std::string BeNrText = "0000";
    std::string BnNrText = "00";
    Currency BeMwst;
    std::string BeMwstText;
    std::string BnNameText;

    Date PeriodeVon;
    Date PeriodeBis;
    Date TeilperiodeVon;
    Date TeilperiodeBis;
    Date ObjStatusDatum;
    Date AllgStatusDatum;
    std::string AuswahlText;

    std::int32_t VonBeNr = 0;
    std::int32_t BisBeNr = 9999;
    // Placement numbers for items the object does not list; 32 bit, so a
    // long run cannot overflow.
    std::int32_t PlazierungZaehler = 30;

    std::int32_t BeZaehler = 0;          // units of the run
    std::int32_t ObjBeZaehler = 0;       // units of the object
    std::int32_t GedruckteBeZaehler = 0; // units printed (lblAnzEinzelBe)
    std::int32_t ObjZaehler = 0;         // objects with at least one unit

    bool objSummenLaufen = false;   // header: "Fortsetzung Objekt-Summenzeilen"
    bool objSummenVerarb = false;   // shown in the location text of the fold
    bool beZeilenLaufen = false;
    ProtocolTotals summen;
};

} // namespace zelsap
