#pragma once
// Items an object lists more than once for the same time (two rows of
// ObjEntgPoDaten for one item, both valid in the period). The charge
// selections join every such row, so each charge would count once per
// row; it counts once, under the listing valid at the period's start,
// else the earliest.
#include "values/date.h"
#include "data/database.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelsap {

struct RepeatedListing {
    std::int32_t poNr = 0;
    Date countedFrom;                         // ObjPoAbDatum of the listing that counts
    std::int32_t plazierung = 0;             // its placement
    std::vector<std::int32_t> plazierungen;  // of every listing, earliest first
};

// The items of the object listed more than once in [von, bis], by item.
std::map<std::int32_t, RepeatedListing> MultipleListings(Database& client, const std::string& objNrText, Date from,
                                                          Date to);

// "Objekt 00105: Posten 5 ist für dieselbe Zeit 2-mal eingetragen ..."
std::string repeatedListingText(const std::string& objNrText, const RepeatedListing& listung);

} // namespace zelsap
