/*
 * Builds the texts of the ledger commands from a Ledger read elsewhere. runListText puts the
 * entries into a text table, newest first. compareRuns picks two runs, named by number or else the
 * last two comparable ones, and renders their SAP difference together with hints.
 * compareWithLastRun looks for the newest finished run of the same SAP path whose file runFile
 * still accepts, and compares that file with the one just written. Runs whose file runFile rejects
 * are never compared: they are left out and named, or, when asked for by number, they make the
 * call fail.
 */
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
std::string count(std::int64_t n) { return Format(static_cast<long long>(n), "#,##0"); }

// "2026-03-31T09:15:02+0200" as "31.03.2026 09:15".
std::string timeText(const std::string& time)
{
    // The checks guard the substring positions below; any other text is shown as it stands.
    if (time.size() < 16 || time[4] != '-' || time[10] != 'T')
        return time;
    return time.substr(8, 2) + "." + time.substr(5, 2) + "." + time.substr(0, 4) + " " + time.substr(11, 5);
}

std::string periodText(const LedgerEntry& e)
{
    // A standard run has no dates and shows its mode; a month run shows one month, a period run a
    // span such as "01.2026-03.2026".
    if (!e.periodeVon || !e.periodeBis)
        return e.mode;
    if (e.mode == "Monat")
        return Format(*e.periodeVon, "mm.yyyy");
    return Format(*e.periodeVon, "mm.yyyy") + "-" + Format(*e.periodeBis, "mm.yyyy");
}

// An incomplete run still wrote its file, so it counts; cancelled, paused and failed runs are
// never picked on their own.
bool ended(const LedgerEntry& e) { return e.end == RunEnd::Ended || e.end == RunEnd::Incomplete; }

// Searches by the number the entry was read with, not by its position in the list.
const LedgerEntry& entryNo(const Ledger& book, std::int64_t no)
{
    for (const LedgerEntry& e : book.entries)
        if (e.no == no)
            return e;
    throw RuntimeError(InvalidCall, "Lauf " + std::to_string(no) + " steht nicht im Laufbuch");
}

std::string changedText(const LedgerEntry& e)
{
    return "Lauf " + std::to_string(e.no) + ": die Datei " + e.file
        + " wurde seit dem Lauf geändert, und das Laufbuch hat keine Kopie von ihr";
}

struct Chosen {
    const LedgerEntry* entry;
    RunFile file;
};

// A run asked for by number may have any end but must have a file that runFile accepts; otherwise
// the call fails instead of falling back to another run.
Chosen namedRun(const Ledger& book, const std::string& ledgerPath, std::int64_t no)
{
    const LedgerEntry& e = entryNo(book, no);
    if (!e.hasFile())
        throw RuntimeError(InvalidCall, "Lauf " + std::to_string(no) + " hat keine SAP-Datei geschrieben ("
                                                  + runEndText(e.end) + ")");
    const auto file = runFile(e, ledgerPath);
    if (!file)
        throw RuntimeError(InvalidCall, changedText(e) + "; sie wird nicht verglichen");
    return {&e, *file};
}

// The finished runs whose file can be read, oldest first; the finished
// ones whose file has changed are named in `hints`.
std::vector<Chosen> comparableRuns(const Ledger& book, const std::string& ledgerPath,
                                          std::vector<std::string>& hints)
{
    std::vector<Chosen> runs;
    for (const LedgerEntry& e : book.entries) {
        if (!ended(e) || !e.hasFile())
            continue;
        // An empty result from runFile is reported as a changed file with no copy in the ledger.
        if (const auto file = runFile(e, ledgerPath))
            runs.push_back({&e, *file});
        else
            hints.push_back(changedText(e) + "; nicht verglichen");
    }
    return runs;
}

std::string runLine(const char* role, const Chosen& g)
{
    const LedgerEntry& e = *g.entry;
    return std::string(role) + ": Lauf " + std::to_string(e.no) + " vom " + timeText(e.time) + ", " + periodText(e)
        + ", " + count(e.records) + " Sätze, Summe " + Format(e.sum, "#,##0.00") + ", " + g.file.path;
}

} // namespace

std::optional<LastRunComparison> compareWithLastRun(const std::string& ledgerPath,
                                                              const std::string& sapPath,
                                                              const std::string& thisFile,
                                                              const std::vector<Date>& keyDates,
                                                              const std::string& dezimaltrenner)
{
    Ledger book;
    try {
        book = readLedger(ledgerPath);
    } catch (const RuntimeError& e) {
        if (e.number() == NoLedger)
            return std::nullopt;
        throw;
    }
    // Newest first, and only runs of this file: each one looked at costs a
    // hash of its file, and a ledger grows by a run a month for years.
    for (auto e = book.entries.rbegin(); e != book.entries.rend(); ++e) {
        if (!ended(*e) || e->file != sapPath)
            continue;
        if (const auto file = runFile(*e, ledgerPath)) {
            // The newer file is read only once an earlier run is found, each file with the key
            // dates its own run recorded.
            const ParsedSapFile alt = readSapFile(file->path, e->keyDates, dezimaltrenner);
            const ParsedSapFile thisValue = readSapFile(thisFile, keyDates, dezimaltrenner);
            // The first usable run wins; older runs of the same file are not looked at.
            return LastRunComparison{e->time, sapDifference(alt.totals, thisValue.totals)};
        }
    }
    return std::nullopt;
}

std::string comparisonSummary(const LastRunComparison& v)
{
    std::int64_t fresh = 0;
    std::int64_t away = 0;
    std::int64_t changed = 0;
    for (const DifferenceRow& z : v.difference.lines)
        ++(z.art == DifferenceRow::Art::Fresh ? fresh : z.art == DifferenceRow::Art::Away ? away : changed);
    const Currency sum = v.difference.freshSum - v.difference.altSum;
    // The first ten characters of timeText are the date, "31.03.2026".
    const std::string tag = timeText(v.time).substr(0, 10);
    // Only a positive sum gets a "+"; zero gets none.
    return "Gegenüber dem Lauf vom " + tag + ": " + count(fresh) + " neu, " + count(away) + " weggefallen, "
        + count(changed) + " geändert, Summe " + (sum > Currency() ? "+" : "") + Format(sum, "#,##0.00");
}

std::vector<std::string> runListText(const Ledger& book)
{
    using A = TextTable::Alignment;
    TextTable table({{"Nr", A::Right}, {"Zeit"}, {"Arbeitsplatz"}, {"Benutzer"}, {"Auswahl"}, {"Periode"},
                         {"Sätze", A::Right}, {"Summe", A::Right}, {"Ende"}, {"Datei"}});
    for (auto it = book.entries.rbegin(); it != book.entries.rend(); ++it) {
        const LedgerEntry& e = *it;
        table.line({std::to_string(e.no), timeText(e.time), e.workstation, e.user,
                       e.rangeKind + " " + e.rangeFrom + "-" + e.rangeTo, periodText(e), count(e.records),
                       Format(e.sum, "#,##0.00"), runEndText(e.end), e.file});
    }
    return table.lines();
}

RunComparison compareRuns(const Ledger& book, const std::string& ledgerPath, std::optional<std::int64_t> from,
                                std::optional<std::int64_t> to, const std::string& dezimaltrenner)
{
    RunComparison comparison;
    std::vector<Chosen> candidates;
    // Candidates are gathered only when a number is missing, so naming both runs skips checking
    // every run's file.
    if (!from || !to)
        candidates = comparableRuns(book, ledgerPath, comparison.hints);
    // The last candidate, in ledger order, whose number is smaller than no.
    auto before = [&](std::int64_t no) -> std::optional<Chosen> {
        std::optional<Chosen> last;
        for (const Chosen& g : candidates)
            if (g.entry->no < no)
                last = g;
        return last;
    };

    // Without `to` the newest candidate is taken; without `from`, the last candidate before it:
    // with candidates 3, 7 and 9 and to = 8, run 8 is compared with run 7.
    std::optional<Chosen> fresh = to ? std::optional(namedRun(book, ledgerPath, *to)) : std::nullopt;
    if (!fresh && !candidates.empty())
        fresh = candidates.back();
    std::optional<Chosen> alt = from ? std::optional(namedRun(book, ledgerPath, *from))
                                      : fresh ? before(fresh->entry->no) : std::nullopt;
    // The message lists the hints, so the user sees which runs were left out because their files
    // changed.
    if (!alt || !fresh) {
        std::string text = "Zum Vergleich fehlen zwei beendete Läufe, deren SAP-Datei noch so vorliegt, wie der Lauf sie schrieb";
        for (const std::string& h : comparison.hints)
            text += "\n" + h;
        throw RuntimeError(InvalidCall, text);
    }

    // A file read from the ledger's copy is named, so the user knows the file on disk was not the
    // one compared.
    for (const Chosen* g : {&*alt, &*fresh})
        if (g->file.copy)
            comparison.hints.push_back("Lauf " + std::to_string(g->entry->no) + ": die Datei " + g->entry->file
                                         + " wurde seit dem Lauf ersetzt; verglichen wird die Kopie des Laufbuchs");
    const ParsedSapFile altFile = readSapFile(alt->file.path, alt->entry->keyDates, dezimaltrenner);
    const ParsedSapFile freshFile = readSapFile(fresh->file.path, fresh->entry->keyDates, dezimaltrenner);
    // Lines of either file that are not SAP records are named as hints; they are left out of the
    // difference.
    for (const auto& [g, d] : {std::pair{&*alt, &altFile}, std::pair{&*fresh, &freshFile}})
        for (std::int64_t line : d->unreadable)
            comparison.hints.push_back(g->file.path + ", Zeile " + std::to_string(line)
                                         + ": kein Satz der SAP-Datei, nicht verglichen");

    comparison.text.push_back(runLine("alt", *alt));
    comparison.text.push_back(runLine("neu", *fresh));
    comparison.text.push_back("");
    // The two run lines and a blank line come before the difference table in the text.
    const SapDifference difference = sapDifference(altFile.totals, freshFile.totals);
    for (std::string& line : differenceText(difference))
        comparison.text.push_back(std::move(line));
    return comparison;
}

} // namespace zelsap
