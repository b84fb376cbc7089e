#include "payroll/sap_difference.h"

#include "common/format.h"
#include "payroll/control_totals.h"
#include "payroll/text_table.h"

#include <map>
#include <optional>

namespace zelsap {
namespace {

using Schluessel = std::pair<std::string, std::string>;

struct Ordnung {
    bool operator()(const Schluessel& a, const Schluessel& b) const
    {
        if (a.first != b.first)
            return codeVor(a.first, b.first);
        return codeVor(a.second, b.second);
    }
};

struct Paar {
    std::optional<Currency> alt;
    std::optional<Currency> neu;
};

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
    std::map<Schluessel, Paar, Ordnung> paare;
    for (const ParsedRecord& s : alt) {
        auto& wert = paare[{s.persnr, s.lohncode}].alt;
        wert = wert.value_or(Currency()) + s.betrag;
        ergebnis.altSumme += s.betrag;
    }
    for (const ParsedRecord& s : neu) {
        auto& wert = paare[{s.persnr, s.lohncode}].neu;
        wert = wert.value_or(Currency()) + s.betrag;
        ergebnis.neuSumme += s.betrag;
    }
    for (const auto& [schluessel, paar] : paare) {
        if (paar.alt && paar.neu && *paar.alt == *paar.neu)
            continue;
        const Differenz::Art art = !paar.alt ? Differenz::Art::Neu : !paar.neu ? Differenz::Art::Weg : Differenz::Art::Geaendert;
        ergebnis.zeilen.push_back({art, schluessel.first, schluessel.second, paar.alt.value_or(Currency()),
                                   paar.neu.value_or(Currency())});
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
