#pragma once
// Charge rows whose dates are no dates. A file that did not come from
// init-db may hold any text in a date column; no selection of a period finds
// such rows reliably, so the run and the check look for them object by
// object and report them with their unit.
#include "values/date.h"
#include "values/variant.h"
#include "data/database.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelsap {

// A stored date reads as a date; anything else in a date column is no date.
inline bool isNoDate(const Variant& field) { return !field.isNull() && field.kind() != Variant::Kind::Date; }

struct InvalidDate {
    Variant voPoNr;
    const char* field; // "VoPoAbDatum" or "VoPoBisDatum"
    std::string value;
};

// The object's charge rows (with an amount) holding a date that is no date,
// by unit number, each unit's in the order the table gives them.
using InvalidDates = std::map<std::int64_t, std::vector<InvalidDate>>;
InvalidDates readInvalidDates(Database& db, const std::string& objNrText);

// Charge rows that end before they start. No selection of a period finds
// them by their dates; one whose two dates span part of the period from
// `from` to `to` was meant for it, so the run and the check report it.
struct ReversedDate {
    Variant voPoNr;
    Date ab;
    Date to;
};
// The object's such rows (with an amount), by unit number.
using ReversedDates = std::map<std::int64_t, std::vector<ReversedDate>>;
ReversedDates readReversedDates(Database& db, const std::string& objNrText, Date from, Date to);

} // namespace zelsap
