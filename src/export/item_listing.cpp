/*
 * Finds charge items that an object lists more than once in ObjEntgPoDaten over a period, and
 * words a message for each. MultipleListings reads the object's rows that overlap from to to,
 * collects each item's start dates and placements, and keeps items with two or more rows.
 * repeatedListingText turns one such result into a sentence naming every placement and the one
 * that is counted.
 */
#include "export/item_listing.h"

#include "values/format.h"
#include "data/recordset.h"

namespace zelsap {

std::map<std::int32_t, RepeatedListing> MultipleListings(Database& client, const std::string& objNrText, Date from,
                                                          Date to)
{
    Recordset r = client.openRecordset(
        "SELECT ObjPoNr, ObjPoPlazierungNr, ObjPoAbDatum, ObjPoBisDatum FROM ObjEntgPoDaten WHERE ObjPoObjNr = "
        + objNrText + " AND ObjPoBisDatum >= datevalue('" + Format(from) + "') AND ObjPoAbDatum <= datevalue('"
        + Format(to) + "') ORDER BY ObjPoNr, ObjPoAbDatum");
    std::map<std::int32_t, std::vector<std::pair<Date, std::int32_t>>> listungen;
    // For each item, the start of the first row (in start-date order) that covers the period's
    // first day; it marks the row that is counted.
    std::map<std::int32_t, Date> validAtStart;
    for (; !r.eof(); r.moveNext()) {
        const std::int32_t no = r.field("ObjPoNr").asLong();
        const Date ab = r.field("ObjPoAbDatum").asDate();
        const Variant plaz = r.field("ObjPoPlazierungNr");
        // A null placement counts as 0.
        listungen[no].emplace_back(ab, plaz.isNull() ? 0 : plaz.asLong());
        if (ab <= from && r.field("ObjPoBisDatum").asDate() >= from && !validAtStart.count(no))
            validAtStart[no] = ab;
    }
    std::map<std::int32_t, RepeatedListing> multiple;
    for (const auto& [no, lines] : listungen) {
        if (lines.size() < 2)
            continue;
        RepeatedListing m;
        m.poNr = no;
        const auto valid = validAtStart.find(no);
        // Without a row covering the first day, the earliest row counts. Example: rows starting on
        // days 1 and 15 with placements 2 and 5, and a period from day 10: if the first row runs
        // past day 10, countedFrom is day 1 and the placement is 2.
        m.countedFrom = valid != validAtStart.end() ? valid->second : lines.front().first;
        for (const auto& [ab, plaz] : lines) {
            m.plazierungen.push_back(plaz);
            // When several rows share the counted start date, the last one read sets the
            // placement.
            if (ab == m.countedFrom)
                m.plazierung = plaz;
        }
        multiple.emplace(no, std::move(m));
    }
    return multiple;
}

std::string repeatedListingText(const std::string& objNrText, const RepeatedListing& listung)
{
    std::string plazierungen;
    // Placements are joined with ", " in row order, for example "2, 5".
    for (const std::int32_t p : listung.plazierungen)
        plazierungen += (plazierungen.empty() ? "" : ", ") + std::to_string(p);
    return "Objekt " + objNrText + ": Posten " + std::to_string(listung.poNr) + " ist in ObjEntgPoDaten für dieselbe Zeit "
        + std::to_string(listung.plazierungen.size()) + "-mal eingetragen (Plazierungen " + plazierungen
        + "); gezählt wird er einmal, mit Plazierung " + std::to_string(listung.plazierung) + " ab "
        + Format(listung.countedFrom) + ".";
}

} // namespace zelsap
