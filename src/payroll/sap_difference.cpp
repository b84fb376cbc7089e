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

std::string betrag(Currency c) { return Format(c, "#,##0.00"); }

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

SapDifference sapDifference(const RecordSums& alt, const RecordSums& neu)
{
    SapDifference ergebnis;
    ergebnis.altSumme = alt.total();
    ergebnis.neuSumme = neu.total();
    // Both in key order, walked side by side.
    RecordSums::Reader altReader(alt);
    RecordSums::Reader freshReader(neu);
    const RecordSums::Sum* a = altReader.next();
    const RecordSums::Sum* n = freshReader.next();
    while (a || n) {
        // The side whose key comes first, or both with the same key.
        const bool mitAlt = a && (!n || !before(*n, *a));
        const bool mitNeu = n && (!a || !before(*a, *n));
        const RecordSums::Sum& key = mitAlt ? *a : *n;
        const Currency altWert = mitAlt ? a->summe : Currency();
        const Currency neuWert = mitNeu ? n->summe : Currency();
        if (!(mitAlt && mitNeu && altWert == neuWert)) {
            const DifferenceRow::Art art = !mitAlt ? DifferenceRow::Art::Fresh : !mitNeu ? DifferenceRow::Art::Away : DifferenceRow::Art::Changed;
            ergebnis.lines.push_back({art, std::string(key.persnr), std::string(key.lohncode), altWert, neuWert});
        }
        if (mitAlt)
            a = altReader.next();
        if (mitNeu)
            n = freshReader.next();
    }
    return ergebnis;
}

std::vector<std::string> differenceColumns() { return {"", "Personalnr", "Lohnart", "alt", "neu", "Differenz"}; }

std::vector<std::string> differenceCells(const DifferenceRow& z)
{
    return {artText(z.art), z.persnr, z.lohncode, z.art == DifferenceRow::Art::Fresh ? "" : betrag(z.alt),
            z.art == DifferenceRow::Art::Away ? "" : betrag(z.neu), betrag(z.differenz())};
}

std::vector<std::string> differenceTotalCells(const SapDifference& d)
{
    return {"Gesamt", "", "", betrag(d.altSumme), betrag(d.neuSumme), betrag(d.neuSumme - d.altSumme)};
}

std::vector<std::string> differenceText(const SapDifference& d)
{
    using A = TextTable::Alignment;
    std::vector<TextTable::Column> spalten;
    for (const std::string& titel : differenceColumns())
        spalten.push_back({titel, spalten.size() >= 3 ? A::Right : A::Links});
    TextTable tabelle(std::move(spalten));
    for (const DifferenceRow& z : d.lines)
        tabelle.zeile(differenceCells(z));
    tabelle.zeile(differenceTotalCells(d));
    return tabelle.lines();
}

} // namespace zelsap
