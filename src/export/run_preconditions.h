#pragma once
// What the client's data must hold before a run may start: a status month
// of the client and of each object that is a date the VAT table covers, a
// VAT table whose rows are all readable, a Euro rate that is a number.
// Without them a run could only report errors line after line, after it had
// replaced the SAP file; it refuses before anything is written instead, and
// `zelsap check` lists the same texts. Beside them the charge rows a run
// passes over without a word (an empty amount or date keeps every
// selection of a period from finding them) and rows entered twice.
#include "values/date.h"
#include "values/variant.h"
#include "data/database.h"
#include "export/finding.h"
#include "export/plausibility_check.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zelsap {

// The units of an object its accounts name; none: every unit.
using Units = std::optional<std::set<std::int64_t>>;

struct SelectedObject {
    std::int64_t no = 0;
    Variant status; // ObjRdStatusDatum as stored
    Units units;
};

// The objects a selection takes, in number order, those carried over
// (ObjMonübKz 1) left out. Throws RuntimeError when accounts are chosen and
// the client has no account master.
std::vector<SelectedObject> selectedObjects(Database& client, const CheckSelection& selection);

// The first and last day of the charges a run takes of the object: its
// status month in the standard mode, else the chosen period. None when the
// status month it needs is no date.
std::optional<std::pair<Date, Date>> chargePeriod(const SelectedObject& object, const CheckSelection& selection);

// The client's status month (MandMonStatusDatum). Throws RuntimeError with
// a text naming the table, the field and what to correct when there is none.
Date clientStatusMonth(Database& client);

// Why the chosen month or period cannot be exported at all: it starts
// before the VAT table. None in the standard mode.
std::optional<std::string> periodRefusal(Database& client, const CheckSelection& selection);

// What keeps a run of the selection from starting; each text names the
// table, the row and the field, and what to correct.
std::vector<Finding> dataRefusals(Database& client, const CheckSelection& selection);

// The charge rows of an object (of `units` when given) for the days from
// `from` to `to` that no selection of the run finds, because their amount,
// start or end is empty; one finding per row.
std::vector<Finding> chargeRowsWithoutValue(Database& client, const std::string& objNrText, Date from, Date to,
                                            const Units& units);

// Charge rows of the period entered more than once (object, unit, item,
// start and amount alike): the run deducts each of them, which may be meant.
std::vector<Finding> repeatedChargeRows(Database& client, const std::string& objNrText, Date from, Date to,
                                        const Units& units);

struct RunPreconditions {
    std::vector<Finding> refusals;
    // Charge rows the run passes over (chargeRowsWithoutValue), which its
    // report counts.
    std::int64_t rowsWithoutValue = 0;
};

// Everything a run checks before it writes anything.
RunPreconditions checkBeforeRun(Database& client, const CheckSelection& selection);

// The message of a run refused for `refusals`.
std::string refusalMessage(const std::vector<Finding>& refusals);

} // namespace zelsap
