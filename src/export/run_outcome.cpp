#include "export/run_outcome.h"

#include "values/format.h"

namespace zelsap {
namespace {

std::string saetzeText(std::int64_t n) { return Format(static_cast<long long>(n), "#,##0") + (n == 1 ? " Satz" : " Sätze"); }

// Most error texts end with a full stop of their own.
std::string ohnePunkt(std::string text)
{
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string RunOutcome::text() const
{
    if (probelauf && art != Art::NotStarted)
        return probelaufText();
    switch (art) {
    case Art::NotStarted: return "Der Export ist nicht gelaufen; keine Datei wurde geändert.";
    case Art::Done:
        return "Export beendet: " + saetzeText(saetze) + " mit der Summe " + Format(summe, "#,##0.00")
            + " in die SAP-Datei geschrieben." + skippedRowsText(skippedRows);
    case Art::DoneWithOmissions:
        return "Export beendet, aber unvollständig: " + saetzeText(saetze) + " mit der Summe "
            + Format(summe, "#,##0.00") + " geschrieben, " + saetzeText(ausgelassen)
            + " ausgelassen, " + std::to_string(meldungen) + (meldungen == 1 ? " Fehlermeldung." : " Fehlermeldungen.")
            + skippedRowsText(skippedRows);
    case Art::Paused: return angehaltenText();
    case Art::Failed:
        return "Export fehlgeschlagen: " + ohnePunkt(ursache) + ". Die SAP-Datei eines früheren Laufs ist unverändert.";
    }
    return {};
}

std::string RunOutcome::kurzText() const
{
    if (art == Art::NotStarted)
        return {};
    // The closing message opens with these words ("Export beendet",
    // "Probelauf abgebrochen" ...); the figures after them stay in the message.
    const std::string ganz = text();
    return ganz.substr(0, ganz.find_first_of(":."));
}

std::vector<std::string> RunOutcome::reportLines() const
{
    std::vector<std::string> zeilen;
    if (art == Art::DoneWithOmissions)
        zeilen.push_back("Ausgelassen: " + std::to_string(ausgelassen) + " Sätze, " + std::to_string(meldungen)
                         + " Fehlermeldungen");
    for (const std::string& f : fehler)
        zeilen.push_back("Gemeldet: " + f);
    return zeilen;
}

RunEnd RunOutcome::ledgerEnd() const
{
    switch (art) {
    case Art::Done: return RunEnd::Ended;
    case Art::DoneWithOmissions: return RunEnd::Incomplete;
    case Art::Paused: return durchFrage ? RunEnd::Paused : RunEnd::Cancelled;
    case Art::NotStarted:
    case Art::Failed: break;
    }
    return RunEnd::Failed;
}

int RunOutcome::exitStatus() const
{
    switch (art) {
    case Art::Done: return 0;
    case Art::DoneWithOmissions: return 3;
    case Art::NotStarted:
    case Art::Paused:
    case Art::Failed: return 1;
    }
    return 1;
}

std::string checkSummaryText(std::int64_t findings)
{
    return "Prüfung: " + std::to_string(findings) + (findings == 1 ? " Befund" : " Befunde")
        + (findings > 0 ? " (zelsap check listet sie)" : "");
}

std::string skippedRowsText(std::int64_t zeilen)
{
    if (zeilen <= 0)
        return {};
    return " " + Format(static_cast<long long>(zeilen), "#,##0") + (zeilen == 1 ? " Vorschreibung" : " Vorschreibungen")
        + " ohne Betrag oder Datum übergangen (zelsap check listet sie).";
}

std::string RunOutcome::angehaltenText() const
{
    std::string text = "Export abgebrochen: die " + saetzeText(saetze) + " bis dahin stehen in " + sapFile;
    if (!protokollDatei.empty())
        text += ", das Protokoll bis dahin in " + protokollDatei;
    return text + ". Die SAP-Datei und das Protokoll des letzten beendeten Laufs sind unverändert.";
}

std::string RunOutcome::probelaufText() const
{
    const std::string nichts = " Es wurde nichts geschrieben.";
    switch (art) {
    case Art::Done: return "Probelauf beendet: " + saetzeText(saetze) + ", Summe " + Format(summe, "#,##0.00") + "." + nichts;
    case Art::DoneWithOmissions:
        return "Probelauf beendet, aber unvollständig: " + saetzeText(saetze) + ", Summe " + Format(summe, "#,##0.00")
            + ", " + saetzeText(ausgelassen) + " ausgelassen, " + std::to_string(meldungen) + (meldungen == 1 ? " Fehlermeldung." : " Fehlermeldungen.")
            + nichts;
    case Art::Paused: return "Probelauf abgebrochen." + nichts;
    case Art::Failed: return "Probelauf fehlgeschlagen: " + ursache + "." + nichts;
    case Art::NotStarted: break;
    }
    return {};
}

} // namespace zelsap
