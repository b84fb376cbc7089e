#include "payroll/run_comparison.h"

#include "values/format.h"
#include "values/runtime_error.h"
#include "payroll/sap_difference.h"
#include "values/text_table.h"

#include <algorithm>

namespace zelsap {
namespace {

constexpr std::int32_t InvalidCall = 5;
constexpr std::int32_t NoLedger = 53; // "Datei nicht gefunden"

// A count as the summary's "160.000 Sätze" writes it.
std::string anzahl(std::int64_t n) { return Format(static_cast<long long>(n), "#,##0"); }

// "2026-03-31T09:15:02+0200" as "31.03.2026 09:15".
std::string timeText(const std::string& zeit)
{
    if (zeit.size() < 16 || zeit[4] != '-' || zeit[10] != 'T')
        return zeit;
    return zeit.substr(8, 2) + "." + zeit.substr(5, 2) + "." + zeit.substr(0, 4) + " " + zeit.substr(11, 5);
}

std::string periodText(const LedgerEntry& e)
{
    if (!e.periodeVon || !e.periodeBis)
        return e.modus;
    if (e.modus == "Monat")
        return Format(*e.periodeVon, "mm.yyyy");
    return Format(*e.periodeVon, "mm.yyyy") + "-" + Format(*e.periodeBis, "mm.yyyy");
}

bool ended(const LedgerEntry& e) { return e.ende == RunEnd::Ended || e.ende == RunEnd::Incomplete; }

const LedgerEntry& entryNo(const Ledger& buch, std::int64_t nr)
{
    for (const LedgerEntry& e : buch.eintraege)
        if (e.nr == nr)
            return e;
    throw RuntimeError(InvalidCall, "Lauf " + std::to_string(nr) + " steht nicht im Laufbuch");
}

std::string changedText(const LedgerEntry& e)
{
    return "Lauf " + std::to_string(e.nr) + ": die Datei " + e.datei
        + " wurde seit dem Lauf geändert, und das Laufbuch hat keine Kopie von ihr";
}

struct Chosen {
    const LedgerEntry* eintrag;
    RunFile datei;
};

Chosen namedRun(const Ledger& buch, const std::string& ledgerPath, std::int64_t nr)
{
    const LedgerEntry& e = entryNo(buch, nr);
    if (!e.hasFile())
        throw RuntimeError(InvalidCall, "Lauf " + std::to_string(nr) + " hat keine SAP-Datei geschrieben ("
                                                  + runEndText(e.ende) + ")");
    const auto datei = runFile(e, ledgerPath);
    if (!datei)
        throw RuntimeError(InvalidCall, changedText(e) + "; sie wird nicht verglichen");
    return {&e, *datei};
}

// The finished runs whose file can be read, oldest first; the finished
// ones whose file has changed are named in `hinweise`.
std::vector<Chosen> comparableRuns(const Ledger& buch, const std::string& ledgerPath,
                                          std::vector<std::string>& hinweise)
{
    std::vector<Chosen> laeufe;
    for (const LedgerEntry& e : buch.eintraege) {
        if (!ended(e) || !e.hasFile())
            continue;
        if (const auto datei = runFile(e, ledgerPath))
            laeufe.push_back({&e, *datei});
        else
            hinweise.push_back(changedText(e) + "; nicht verglichen");
    }
    return laeufe;
}

std::string runLine(const char* rolle, const Chosen& g)
{
    const LedgerEntry& e = *g.eintrag;
    return std::string(rolle) + ": Lauf " + std::to_string(e.nr) + " vom " + timeText(e.zeit) + ", " + periodText(e)
        + ", " + anzahl(e.saetze) + " Sätze, Summe " + Format(e.summe, "#,##0.00") + ", " + g.datei.pfad;
}

} // namespace

std::optional<LastRunComparison> compareWithLastRun(const std::string& ledgerPath,
                                                              const std::string& sapPfad,
                                                              const std::string& dieseDatei,
                                                              const std::vector<Date>& stichtage,
                                                              const std::string& dezimaltrenner)
{
    Ledger buch;
    try {
        buch = readLedger(ledgerPath);
    } catch (const RuntimeError& e) {
        if (e.number() == NoLedger)
            return std::nullopt;
        throw;
    }
    // Newest first, and only runs of this file: each one looked at costs a
    // hash of its file, and a ledger grows by a run a month for years.
    for (auto e = buch.eintraege.rbegin(); e != buch.eintraege.rend(); ++e) {
        if (!ended(*e) || e->datei != sapPfad)
            continue;
        if (const auto datei = runFile(*e, ledgerPath)) {
            const ParsedSapFile alt = readSapFile(datei->pfad, e->stichtage, dezimaltrenner);
            const ParsedSapFile dieser = readSapFile(dieseDatei, stichtage, dezimaltrenner);
            return LastRunComparison{e->zeit, sapDifference(alt.summen, dieser.summen)};
        }
    }
    return std::nullopt;
}

std::string comparisonSummary(const LastRunComparison& v)
{
    std::int64_t neu = 0;
    std::int64_t weg = 0;
    std::int64_t geaendert = 0;
    for (const DifferenceRow& z : v.differenz.lines)
        ++(z.art == DifferenceRow::Art::Fresh ? neu : z.art == DifferenceRow::Art::Away ? weg : geaendert);
    const Currency summe = v.differenz.neuSumme - v.differenz.altSumme;
    const std::string tag = timeText(v.zeit).substr(0, 10);
    return "Gegenüber dem Lauf vom " + tag + ": " + anzahl(neu) + " neu, " + anzahl(weg) + " weggefallen, "
        + anzahl(geaendert) + " geändert, Summe " + (summe > Currency() ? "+" : "") + Format(summe, "#,##0.00");
}

std::vector<std::string> runListText(const Ledger& buch)
{
    using A = TextTable::Alignment;
    TextTable tabelle({{"Nr", A::Right}, {"Zeit"}, {"Arbeitsplatz"}, {"Benutzer"}, {"Auswahl"}, {"Periode"},
                         {"Sätze", A::Right}, {"Summe", A::Right}, {"Ende"}, {"Datei"}});
    for (auto it = buch.eintraege.rbegin(); it != buch.eintraege.rend(); ++it) {
        const LedgerEntry& e = *it;
        tabelle.zeile({std::to_string(e.nr), timeText(e.zeit), e.arbeitsplatz, e.benutzer,
                       e.bereichArt + " " + e.bereichVon + "-" + e.bereichBis, periodText(e), anzahl(e.saetze),
                       Format(e.summe, "#,##0.00"), runEndText(e.ende), e.datei});
    }
    return tabelle.lines();
}

RunComparison compareRuns(const Ledger& buch, const std::string& ledgerPath, std::optional<std::int64_t> von,
                                std::optional<std::int64_t> bis, const std::string& dezimaltrenner)
{
    RunComparison vergleich;
    std::vector<Chosen> kandidaten;
    if (!von || !bis)
        kandidaten = comparableRuns(buch, ledgerPath, vergleich.hinweise);
    auto vorher = [&](std::int64_t nr) -> std::optional<Chosen> {
        std::optional<Chosen> letzter;
        for (const Chosen& g : kandidaten)
            if (g.eintrag->nr < nr)
                letzter = g;
        return letzter;
    };

    std::optional<Chosen> neu = bis ? std::optional(namedRun(buch, ledgerPath, *bis)) : std::nullopt;
    if (!neu && !kandidaten.empty())
        neu = kandidaten.back();
    std::optional<Chosen> alt = von ? std::optional(namedRun(buch, ledgerPath, *von))
                                      : neu ? vorher(neu->eintrag->nr) : std::nullopt;
    if (!alt || !neu) {
        std::string text = "Zum Vergleich fehlen zwei beendete Läufe, deren SAP-Datei noch so vorliegt, wie der Lauf sie schrieb";
        for (const std::string& h : vergleich.hinweise)
            text += "\n" + h;
        throw RuntimeError(InvalidCall, text);
    }

    for (const Chosen* g : {&*alt, &*neu})
        if (g->datei.kopie)
            vergleich.hinweise.push_back("Lauf " + std::to_string(g->eintrag->nr) + ": die Datei " + g->eintrag->datei
                                         + " wurde seit dem Lauf ersetzt; verglichen wird die Kopie des Laufbuchs");
    const ParsedSapFile altDatei = readSapFile(alt->datei.pfad, alt->eintrag->stichtage, dezimaltrenner);
    const ParsedSapFile neuDatei = readSapFile(neu->datei.pfad, neu->eintrag->stichtage, dezimaltrenner);
    for (const auto& [g, d] : {std::pair{&*alt, &altDatei}, std::pair{&*neu, &neuDatei}})
        for (std::int64_t zeile : d->unlesbar)
            vergleich.hinweise.push_back(g->datei.pfad + ", Zeile " + std::to_string(zeile)
                                         + ": kein Satz der SAP-Datei, nicht verglichen");

    vergleich.text.push_back(runLine("alt", *alt));
    vergleich.text.push_back(runLine("neu", *neu));
    vergleich.text.push_back("");
    const SapDifference differenz = sapDifference(altDatei.summen, neuDatei.summen);
    for (std::string& zeile : differenceText(differenz))
        vergleich.text.push_back(std::move(zeile));
    return vergleich;
}

} // namespace zelsap
