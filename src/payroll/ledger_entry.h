#pragma once
// One entry of the ledger of runs: when, where and by whom a SAP file was
// written, for which selection, what it holds (hash, records, sum, control
// totals) and how the run ended. Stored as one line of JSON (UTF-8);
// amounts as decimal texts with a point, so that no reader rounds them.
#include "values/currency.h"
#include "values/date.h"
#include "payroll/control_totals.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

enum class RunEnd {
    Ended,        // finished and wrote every record
    Incomplete, // finished, but left records out or reported errors
    Cancelled,    // cancelled by the user; the records so far are in the file
    Paused,     // stopped by a question answered "Ja"
    Failed, // a write failed; the earlier file stays as it was
};

// "beendet", "unvollständig", ... as the ledger lists it.
std::string runEndText(RunEnd end);

struct LedgerEntry {
    std::int64_t no = 0; // line of the ledger it was read from; not stored
    std::string time;    // local time, "2026-03-31T09:15:02+0200"
    std::string workstation;
    std::string user; // login name
    std::string mode;    // "Standard", "Monat", "Periode"
    std::optional<Date> periodeVon, periodeBis; // none in the standard mode
    std::string rangeKind; // "Objekte" or "Konten"
    std::string rangeFrom, rangeTo;
    std::string file;
    // The protocol file kept with a stopped run's records; empty otherwise
    // (a finished run's protocol lies beside its file under its own name).
    std::string protocol;
    std::string sha256;   // empty when no file was put in place
    std::int64_t records = 0;
    Currency sum;
    ControlTotals controlTotals;
    // The status dates the records carry: how their date fields are read.
    std::vector<Date> keyDates;
    RunEnd end = RunEnd::Ended;
    // The errors the run reported ("Fehler N: text"), each once.
    std::vector<std::string> error;

    // A run that put its file in place (finished, or cancelled with the records so far).
    bool hasFile() const { return !sha256.empty(); }
};

// The time of now for an entry, and the login name of the user running it.
std::string ledgerTimeNow();
std::string loginName();

// One line of JSON, without line end.
std::string ledgerLine(const LedgerEntry& entry);
// Reads a line written by ledgerLine; throws std::exception when it is
// not one (a line cut off by a crash, for instance).
LedgerEntry readLedgerEntry(const std::string& line);

} // namespace zelsap
