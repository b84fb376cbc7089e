/*
 * Reads those charge rows of one object that an ordinary period selection cannot find: rows with
 * text in a date column, and rows whose end lies before their start within the asked period. Both
 * readers keep only rows with a non-zero amount and group them by a whole-number unit number. Rows
 * whose unit number is null, not numeric or fractional are dropped. readReversedDates skips rows
 * with a no-date, which readInvalidDates reports.
 */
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
    const double no = beNr.asDouble();
    // A magnitude of 1e15 or more, or NaN, fails the first test, so the cast stays in range; a
    // value such as 3.5 fails the second.
    if (!(std::abs(no) < 1e15) || no != std::trunc(no))
        return std::nullopt;
    return static_cast<std::int64_t>(no);
}

} // namespace

InvalidDates readInvalidDates(Database& db, const std::string& objNrText)
{
    InvalidDates data;
    // objNrText goes into the SQL as it stands.
    Recordset vo = db.openRecordset("SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE "
                                    "VoPoObjNr = " + objNrText + " AND VoPoBetrag <> 0");
    // A row with both dates bad gives two entries, one per column.
    for (; !vo.eof(); vo.moveNext())
        for (const char* field : {"VoPoAbDatum", "VoPoBisDatum"}) {
            const Variant date = vo.field(field);
            if (!isNoDate(date))
                continue;
            if (const auto beNr = unitNo(vo.field("VoPoBeNr")))
                data[*beNr].push_back({vo.field("VoPoNr"), field, date.asText()});
        }
    return data;
}

ReversedDates readReversedDates(Database& db, const std::string& objNrText, Date from, Date to)
{
    ReversedDates data;
    // Keeps rows that end before they start, end no later than to and start no earlier than from.
    // Example: for a period over one year, a row starting in June and ending in March of that year
    // is kept.
    Recordset vo = db.openRecordset(
        "SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE VoPoObjNr = " + objNrText
        + " AND VoPoBetrag <> 0 AND VoPoBisDatum < VoPoAbDatum AND VoPoBisDatum <= datevalue('" + Format(to)
        + "') AND VoPoAbDatum >= datevalue('" + Format(from) + "') ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
    for (; !vo.eof(); vo.moveNext()) {
        const Variant ab = vo.field("VoPoAbDatum");
        const Variant end = vo.field("VoPoBisDatum");
        if (isNoDate(ab) || isNoDate(end) || ab.isNull() || end.isNull())
            continue; // no date: readInvalidDates finds it
        if (const auto beNr = unitNo(vo.field("VoPoBeNr")))
            data[*beNr].push_back({vo.field("VoPoNr"), ab.asDate(), end.asDate()});
    }
    return data;
}

} // namespace zelsap
