#include "export/item_listing.h"

#include "values/format.h"
#include "data/recordset.h"

namespace zelsap {

std::map<std::int32_t, RepeatedListing> MultipleListings(Database& client, const std::string& objNrText, Date von,
                                                          Date bis)
{
    Recordset r = client.openRecordset(
        "SELECT ObjPoNr, ObjPoPlazierungNr, ObjPoAbDatum, ObjPoBisDatum FROM ObjEntgPoDaten WHERE ObjPoObjNr = "
        + objNrText + " AND ObjPoBisDatum >= datevalue('" + Format(von) + "') AND ObjPoAbDatum <= datevalue('"
        + Format(bis) + "') ORDER BY ObjPoNr, ObjPoAbDatum");
    std::map<std::int32_t, std::vector<std::pair<Date, std::int32_t>>> listungen;
    std::map<std::int32_t, Date> gueltigAmBeginn;
    for (; !r.eof(); r.moveNext()) {
        const std::int32_t nr = r.field("ObjPoNr").asLong();
        const Date ab = r.field("ObjPoAbDatum").asDate();
        const Variant plaz = r.field("ObjPoPlazierungNr");
        listungen[nr].emplace_back(ab, plaz.isNull() ? 0 : plaz.asLong());
        if (ab <= von && r.field("ObjPoBisDatum").asDate() >= von && !gueltigAmBeginn.count(nr))
            gueltigAmBeginn[nr] = ab;
    }
    std::map<std::int32_t, RepeatedListing> mehrfach;
    for (const auto& [nr, lines] : listungen) {
        if (lines.size() < 2)
            continue;
        RepeatedListing m;
        m.poNr = nr;
        const auto gueltig = gueltigAmBeginn.find(nr);
        m.gezaehltAb = gueltig != gueltigAmBeginn.end() ? gueltig->second : lines.front().first;
        for (const auto& [ab, plaz] : lines) {
            m.plazierungen.push_back(plaz);
            if (ab == m.gezaehltAb)
                m.plazierung = plaz;
        }
        mehrfach.emplace(nr, std::move(m));
    }
    return mehrfach;
}

std::string repeatedListingText(const std::string& objNrText, const RepeatedListing& listung)
{
    std::string plazierungen;
    for (const std::int32_t p : listung.plazierungen)
        plazierungen += (plazierungen.empty() ? "" : ", ") + std::to_string(p);
    return "Objekt " + objNrText + ": Posten " + std::to_string(listung.poNr) + " ist in ObjEntgPoDaten für dieselbe Zeit "
        + std::to_string(listung.plazierungen.size()) + "-mal eingetragen (Plazierungen " + plazierungen
        + "); gezählt wird er einmal, mit Plazierung " + std::to_string(listung.plazierung) + " ab "
        + Format(listung.gezaehltAb) + ".";
}

} // namespace zelsap
