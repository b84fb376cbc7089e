#include "export/ungueltige_daten.h"

#include "data/recordset.h"

#include <cmath>

namespace zelsap {

UngueltigeDaten UngueltigeDatenLesen(Database& db, const std::string& objNrText)
{
    UngueltigeDaten daten;
    Recordset vo = db.openRecordset("SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE "
                                    "VoPoObjNr = " + objNrText + " AND VoPoBetrag <> 0");
    for (; !vo.eof(); vo.moveNext())
        for (const char* feld : {"VoPoAbDatum", "VoPoBisDatum"}) {
            const Variant datum = vo.field(feld);
            if (!keinDatum(datum))
                continue;
            // A unit's own selection compares VoPoBeNr with a whole number:
            // a unit number that is no whole number belongs to no unit.
            const Variant beNr = vo.field("VoPoBeNr");
            if (beNr.isNull() || !beNr.isNumeric())
                continue;
            const double nr = beNr.asDouble();
            if (!(std::abs(nr) < 1e15) || nr != std::trunc(nr))
                continue;
            daten[static_cast<std::int64_t>(nr)].push_back({vo.field("VoPoNr"), feld, datum.asText()});
        }
    return daten;
}

} // namespace zelsap
