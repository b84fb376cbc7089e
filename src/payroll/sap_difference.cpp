#include "payroll/sap_difference.h"

#include "values/format.h"
#include "payroll/control_totals.h"
#include "payroll/text_table.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace zelsap {
namespace {

// Personnel number, then wage code, each in code order.
bool vor(const ParsedRecord& a, const ParsedRecord& b)
{
    if (a.persnr != b.persnr)
        return codeVor(a.persnr, b.persnr);
    return codeVor(a.lohncode, b.lohncode);
}

bool gleich(const ParsedRecord& a, const ParsedRecord& b)
{
    return a.persnr == b.persnr && a.lohncode == b.lohncode;
}

// The records of a file by key, as positions: records of one key stay in
// the file's order. A map over the keys of both files took more memory than
// the records themselves in a large run.
std::vector<std::size_t> inKeyOrder(const std::vector<ParsedRecord>& saetze)
{
    std::vector<std::size_t> order(saetze.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return vor(saetze[a], saetze[b]); });
    return order;
}

// The sum of the records of `key` from position `at` on; `at` moves past them.
std::optional<Currency> summeAb(const std::vector<ParsedRecord>& saetze, const std::vector<std::size_t>& order,
                                std::size_t& at, const ParsedRecord& key)
{
    std::optional<Currency> summe;
    for (; at < order.size() && gleich(saetze[order[at]], key); ++at)
        summe = summe.value_or(Currency()) + saetze[order[at]].betrag;
    return summe;
}

std::string betrag(Currency c) { return Format(c, "#,##0.00"); }

const char* artText(Differenz::Art art)
{
    switch (art) {
    case Differenz::Art::Neu: return "neu";
    case Differenz::Art::Weg: return "weg";
    case Differenz::Art::Geaendert: return "geändert";
    }
    return "";
}

} // namespace

SapDifference sapDifferenz(const std::vector<ParsedRecord>& alt, const std::vector<ParsedRecord>& neu)
{
    SapDifference ergebnis;
    for (const ParsedRecord& s : alt)
        ergebnis.altSumme += s.betrag;
    for (const ParsedRecord& s : neu)
        ergebnis.neuSumme += s.betrag;
    const std::vector<std::size_t> altOrder = inKeyOrder(alt);
    const std::vector<std::size_t> neuOrder = inKeyOrder(neu);
    std::size_t a = 0;
    std::size_t n = 0;
    while (a < altOrder.size() || n < neuOrder.size()) {
        const bool altZuerst =
            n == neuOrder.size() || (a < altOrder.size() && !vor(neu[neuOrder[n]], alt[altOrder[a]]));
        const ParsedRecord& key = altZuerst ? alt[altOrder[a]] : neu[neuOrder[n]];
        const std::optional<Currency> altWert = summeAb(alt, altOrder, a, key);
        const std::optional<Currency> neuWert = summeAb(neu, neuOrder, n, key);
        if (altWert && neuWert && *altWert == *neuWert)
            continue;
        const Differenz::Art art = !altWert ? Differenz::Art::Neu : !neuWert ? Differenz::Art::Weg : Differenz::Art::Geaendert;
        ergebnis.zeilen.push_back(
            {art, key.persnr, key.lohncode, altWert.value_or(Currency()), neuWert.value_or(Currency())});
    }
    return ergebnis;
}

std::vector<std::string> differenzSpalten() { return {"", "Personalnr", "Lohnart", "alt", "neu", "Differenz"}; }

std::vector<std::string> differenzZellen(const Differenz& z)
{
    return {artText(z.art), z.persnr, z.lohncode, z.art == Differenz::Art::Neu ? "" : betrag(z.alt),
            z.art == Differenz::Art::Weg ? "" : betrag(z.neu), betrag(z.differenz())};
}

std::vector<std::string> differenzGesamtZellen(const SapDifference& d)
{
    return {"Gesamt", "", "", betrag(d.altSumme), betrag(d.neuSumme), betrag(d.neuSumme - d.altSumme)};
}

std::vector<std::string> differenzText(const SapDifference& d)
{
    using A = TextTable::Ausrichtung;
    std::vector<TextTable::Spalte> spalten;
    for (const std::string& titel : differenzSpalten())
        spalten.push_back({titel, spalten.size() >= 3 ? A::Rechts : A::Links});
    TextTable tabelle(std::move(spalten));
    for (const Differenz& z : d.zeilen)
        tabelle.zeile(differenzZellen(z));
    tabelle.zeile(differenzGesamtZellen(d));
    return tabelle.zeilen();
}

} // namespace zelsap
