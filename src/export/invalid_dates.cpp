#include "export/invalid_dates.h"

#include "values/format.h"
#include "data/recordset.h"

#include <cmath>
#include <optional>

namespace zelsap {
namespace {

// A unit's own selection compares VoPoBeNr with a whole number: a unit
// number that is no whole number belongs to no unit.
std::optional<std::int64_t> unitNo(const Variant& beNr)
{
    if (beNr.isNull() || !beNr.isNumeric())
        return std::nullopt;
    const double nr = beNr.asDouble();
    if (!(std::abs(nr) < 1e15) || nr != std::trunc(nr))
        return std::nullopt;
    return static_cast<std::int64_t>(nr);
}

} // namespace

InvalidDates readInvalidDates(Database& db, const std::string& objNrText)
{
    InvalidDates daten;
    Recordset vo = db.openRecordset("SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE "
                                    "VoPoObjNr = " + objNrText + " AND VoPoBetrag <> 0");
    for (; !vo.eof(); vo.moveNext())
        for (const char* feld : {"VoPoAbDatum", "VoPoBisDatum"}) {
            const Variant datum = vo.field(feld);
            if (!isNoDate(datum))
                continue;
            if (const auto beNr = unitNo(vo.field("VoPoBeNr")))
                daten[*beNr].push_back({vo.field("VoPoNr"), feld, datum.asText()});
        }
    return daten;
}

ReversedDates readReversedDates(Database& db, const std::string& objNrText, Date von, Date bis)
{
    ReversedDates daten;
    Recordset vo = db.openRecordset(
        "SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE VoPoObjNr = " + objNrText
        + " AND VoPoBetrag <> 0 AND VoPoBisDatum < VoPoAbDatum AND VoPoBisDatum <= datevalue('" + Format(bis)
        + "') AND VoPoAbDatum >= datevalue('" + Format(von) + "') ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
    for (; !vo.eof(); vo.moveNext()) {
        const Variant ab = vo.field("VoPoAbDatum");
        const Variant ende = vo.field("VoPoBisDatum");
        if (isNoDate(ab) || isNoDate(ende) || ab.isNull() || ende.isNull())
            continue; // no date: readInvalidDates finds it
        if (const auto beNr = unitNo(vo.field("VoPoBeNr")))
            daten[*beNr].push_back({vo.field("VoPoNr"), ab.asDate(), ende.asDate()});
    }
    return daten;
}

} // namespace zelsap
