/*
 * Compares two summed SAP files key by key. sapDifference merges both RecordSums in
 * personnel-number and wage-code order into rows for new, gone or changed keys, and keeps both
 * file totals. The cell functions turn one row, or the totals, into the text of one table line.
 * differenceText and the printed difference list both build their lines from those cells.
 */
#include "payroll/sap_difference.h"

#include "values/format.h"
#include "payroll/control_totals.h"
#include "values/text_table.h"

namespace zelsap {
namespace {

// Personnel number, then wage code, each in code order.
bool before(const RecordSums::Sum& a, const RecordSums::Sum& b)
{
    if (a.persnr != b.persnr)
        return codeBefore(a.persnr, b.persnr);
    return codeBefore(a.lohncode, b.lohncode);
}

std::string amount(Currency c) { return Format(c, "#,##0.00"); }

const char* artText(DifferenceRow::Art art)
{
    switch (art) {
    case DifferenceRow::Art::Fresh: return "neu";
    case DifferenceRow::Art::Away: return "weg";
    case DifferenceRow::Art::Changed: return "geändert";
    }
    return "";
}

} // namespace

SapDifference sapDifference(const RecordSums& alt, const RecordSums& fresh)
{
    SapDifference result;
    result.altSum = alt.total();
    result.freshSum = fresh.total();
    // Both in key order, walked side by side.
    RecordSums::Reader altReader(alt);
    RecordSums::Reader freshReader(fresh);
    const RecordSums::Sum* a = altReader.next();
    const RecordSums::Sum* n = freshReader.next();
    while (a || n) {
        // The side whose key comes first, or both with the same key.
        const bool withOld = a && (!n || !before(*n, *a));
        const bool withFresh = n && (!a || !before(*a, *n));
        const RecordSums::Sum& key = withOld ? *a : *n;
        const Currency altValue = withOld ? a->sum : Currency();
        const Currency freshValue = withFresh ? n->sum : Currency();
        // A key on both sides with the same sum gives no row; old 350,00 and new 400,00 give a
        // Changed row with a difference of 50,00.
        if (!(withOld && withFresh && altValue == freshValue)) {
            const DifferenceRow::Art art = !withOld ? DifferenceRow::Art::Fresh : !withFresh ? DifferenceRow::Art::Away : DifferenceRow::Art::Changed;
            result.lines.push_back({art, std::string(key.persnr), std::string(key.lohncode), altValue, freshValue});
        }
        // Only the consumed side advances, so a waiting key is compared again with the next key of
        // the other side.
        if (withOld)
            a = altReader.next();
        if (withFresh)
            n = freshReader.next();
    }
    return result;
}

std::vector<std::string> differenceColumns() { return {"", "Personalnr", "Lohnart", "alt", "neu", "Differenz"}; }

std::vector<std::string> differenceCells(const DifferenceRow& z)
{
    // A new row leaves the old amount blank, and a gone row leaves the new one blank; the
    // difference is always shown, so a gone 350,00 shows -350,00.
    return {artText(z.art), z.persnr, z.lohncode, z.art == DifferenceRow::Art::Fresh ? "" : amount(z.alt),
            z.art == DifferenceRow::Art::Away ? "" : amount(z.fresh), amount(z.difference())};
}

std::vector<std::string> differenceTotalCells(const SapDifference& d)
{
    return {"Gesamt", "", "", amount(d.altSum), amount(d.freshSum), amount(d.freshSum - d.altSum)};
}

std::vector<std::string> differenceText(const SapDifference& d)
{
    using A = TextTable::Alignment;
    std::vector<TextTable::Column> columns;
    for (const std::string& title : differenceColumns())
        columns.push_back({title, columns.size() >= 3 ? A::Right : A::Links});
    TextTable table(std::move(columns));
    for (const DifferenceRow& z : d.lines)
        table.line(differenceCells(z));
    table.line(differenceTotalCells(d));
    return table.lines();
}

} // namespace zelsap
