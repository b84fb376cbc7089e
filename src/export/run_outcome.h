#pragma once
// How a run ended, and everything that tells it: the exit status of the
// batch run, the end and errors of its ledger entry, the lines of the
// command's summary, the window's closing message and its status label all
// come from this one value, so that none of them can say another thing.
#include "values/currency.h"
#include "payroll/ledger_entry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelsap {

struct RunOutcome {
    enum class Art {
        NotStarted,        // the selection or the output files were refused
        Done,                // finished and wrote everything
        DoneWithOmissions, // finished, but left records out or reported errors
        Paused,            // stopped by the user; the records so far are kept beside the earlier files
        Failed,        // a write failed; the earlier SAP file stays as it was
    };
    Art art = Art::NotStarted;
    std::int64_t records = 0;      // records in the SAP file
    Currency sum;               // their sum
    std::int64_t omitted = 0; // records left out, each reported
    std::int64_t messages = 0;   // errors reported, repeats included
    // Charge rows without amount or date, which no selection of the period
    // finds: passed over, counted here, listed by the check.
    std::int64_t skippedRows = 0;
    std::string cause;          // Fehlgeschlagen: the error that stopped the run
    bool trialRun = false;       // a trial run: nothing was written
    // Angehalten: where the records and the protocol so far were kept
    // (empty when not kept: no records file, or a protocol on a printer).
    std::string sapFile, protocolFile;
    // The errors the run reported, each once ("Fehler N: text"), the one
    // that stopped it last.
    std::vector<std::string> error;
    // Angehalten: by an object-status question answered "Ja", not by a cancel.
    bool byQuestion = false;

    // One German sentence for the closing message.
    std::string text() const;
    // The words the closing message opens with, for the form's status
    // label once the run is over; empty for a run that did not start.
    std::string shortText() const;
    // The lines of the summary and the closing message after the figures:
    // what was left out and each error reported.
    std::vector<std::string> reportLines() const;
    // How the ledger lists the run.
    RunEnd ledgerEnd() const;
    // The exit status of zelsap export: 0 finished and wrote everything, 3
    // finished but left records out or reported errors, 1 did not start,
    // was stopped or failed.
    int exitStatus() const;

private:
    std::string pausedText() const;
    std::string trialRunText() const;
};

// The line of a run's summary that names the findings of the plausibility
// check run before it, "Prüfung: N Befunde".
std::string checkSummaryText(std::int64_t findings);

// " N Vorschreibungen ohne Betrag oder Datum übergangen ...", or nothing
// when a run passed over none (RunOutcome::skippedRows).
std::string skippedRowsText(std::int64_t lines);

} // namespace zelsap
