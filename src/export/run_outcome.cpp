/*
 * Turns a run's outcome into its texts and codes: the closing message, its opening words, the
 * report lines, the ledger end and the exit status. A trial run that started uses its own
 * messages. Counts are formatted with thousands separators and a singular or plural noun.
 */
#include "export/run_outcome.h"

#include "values/format.h"

namespace zelsap {
namespace {

// Only exactly 1 is singular; 0 gives "0 Sätze".
std::string recordsText(std::int64_t n) { return Format(static_cast<long long>(n), "#,##0") + (n == 1 ? " Satz" : " Sätze"); }

// Most error texts end with a full stop of their own.
std::string withoutDot(std::string text)
{
    // Removes one trailing full stop so a cause can sit inside a sentence without a double stop.
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string RunOutcome::text() const
{
    // A trial run that never started gets the ordinary not-started text.
    if (trialRun && art != Art::NotStarted)
        return trialRunText();
    switch (art) {
    case Art::NotStarted: return "Der Export ist nicht gelaufen; keine Datei wurde geändert.";
    case Art::Done:
        return "Export beendet: " + recordsText(records) + " mit der Summe " + Format(sum, "#,##0.00")
            + " in die SAP-Datei geschrieben." + skippedRowsText(skippedRows);
    case Art::DoneWithOmissions:
        return "Export beendet, aber unvollständig: " + recordsText(records) + " mit der Summe "
            + Format(sum, "#,##0.00") + " geschrieben, " + recordsText(omitted)
            + " ausgelassen, " + std::to_string(messages) + (messages == 1 ? " Fehlermeldung." : " Fehlermeldungen.")
            + skippedRowsText(skippedRows);
    case Art::Paused: return pausedText();
    case Art::Failed:
        return "Export fehlgeschlagen: " + withoutDot(cause) + ". Die SAP-Datei eines früheren Laufs ist unverändert.";
    }
    return {};
}

std::string RunOutcome::shortText() const
{
    if (art == Art::NotStarted)
        return {};
    // The closing message opens with these words ("Export beendet",
    // "Probelauf abgebrochen" ...); the figures after them stay in the message.
    const std::string whole = text();
    // Cuts at the first ':' or '.', e.g. "Export beendet: 12 Sätze …" gives "Export beendet"; with
    // neither, the whole text is kept.
    return whole.substr(0, whole.find_first_of(":."));
}

std::vector<std::string> RunOutcome::reportLines() const
{
    std::vector<std::string> lines;
    // Only an incomplete run has a line for the omitted records; each reported error gets its own
    // line.
    if (art == Art::DoneWithOmissions)
        lines.push_back("Ausgelassen: " + std::to_string(omitted) + " Sätze, " + std::to_string(messages)
                         + " Fehlermeldungen");
    for (const std::string& f : error)
        lines.push_back("Gemeldet: " + f);
    return lines;
}

RunEnd RunOutcome::ledgerEnd() const
{
    switch (art) {
    case Art::Done: return RunEnd::Ended;
    case Art::DoneWithOmissions: return RunEnd::Incomplete;
    // A pause is recorded as paused only when the run was stopped through its question; otherwise
    // it counts as cancelled.
    case Art::Paused: return byQuestion ? RunEnd::Paused : RunEnd::Cancelled;
    case Art::NotStarted:
    case Art::Failed: break;
    }
    return RunEnd::Failed;
}

int RunOutcome::exitStatus() const
{
    switch (art) {
    case Art::Done: return 0;
    // Exit status 0 means done, 3 means done with omissions; every other end gives 1.
    case Art::DoneWithOmissions: return 3;
    case Art::NotStarted:
    case Art::Paused:
    case Art::Failed: return 1;
    }
    return 1;
}

std::string checkSummaryText(std::int64_t findings)
{
    // The hint to zelsap check is added only when there is something to list.
    return "Prüfung: " + std::to_string(findings) + (findings == 1 ? " Befund" : " Befunde")
        + (findings > 0 ? " (zelsap check listet sie)" : "");
}

std::string skippedRowsText(std::int64_t lines)
{
    // Zero or a negative count adds nothing to the message.
    if (lines <= 0)
        return {};
    return " " + Format(static_cast<long long>(lines), "#,##0") + (lines == 1 ? " Vorschreibung" : " Vorschreibungen")
        + " ohne Betrag oder Datum übergangen (zelsap check listet sie).";
}

std::string RunOutcome::pausedText() const
{
    std::string text = "Export abgebrochen: die " + recordsText(records) + " bis dahin stehen in " + sapFile;
    // A run that kept no protocol does not name one.
    if (!protocolFile.empty())
        text += ", das Protokoll bis dahin in " + protocolFile;
    return text + ". Die SAP-Datei und das Protokoll des letzten beendeten Laufs sind unverändert.";
}

std::string RunOutcome::trialRunText() const
{
    const std::string nothing = " Es wurde nichts geschrieben.";
    switch (art) {
    case Art::Done: return "Probelauf beendet: " + recordsText(records) + ", Summe " + Format(sum, "#,##0.00") + "." + nothing;
    case Art::DoneWithOmissions:
        return "Probelauf beendet, aber unvollständig: " + recordsText(records) + ", Summe " + Format(sum, "#,##0.00")
            + ", " + recordsText(omitted) + " ausgelassen, " + std::to_string(messages) + (messages == 1 ? " Fehlermeldung." : " Fehlermeldungen.")
            + nothing;
    case Art::Paused: return "Probelauf abgebrochen." + nothing;
    case Art::Failed: return "Probelauf fehlgeschlagen: " + cause + "." + nothing;
    case Art::NotStarted: break;
    }
    return {};
}

} // namespace zelsap
