#pragma once
// One export run: from a plain RunOptions value to its RunOutcome. It
// checks the selection, asks what the run must ask through the message
// box, lets its ObjectLoop gather and write the records and draw the
// protocol, puts the files in place and writes the ledger entry. The
// window and the command line build the options and call it; what it
// shows while it runs goes out through RunDisplay. The protocol reads the
// run through its RunRecords.
#include "data/database.h"
#include "export/export_form_view.h"
#include "export/form_variant.h"
#include "export/object_loop.h"
#include "export/run_ledger.h"
#include "export/run_options.h"
#include "export/run_outcome.h"
#include "export/run_ports.h"
#include "export/run_progress.h"
#include "export/run_records.h"
#include "export/run_reporter.h"
#include "export/run_settings.h"
#include "export/sap_export.h"
#include "export/sap_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

class BackgroundCheck;
class OutputLock;
struct CheckSelection;

class ExportRun {
public:
    explicit ExportRun(RunPorts ports);
    ~ExportRun();

    // Connects the client database and reads its settings and the output
    // folder; returns the options a run starts from before any choice.
    RunOptions open();
    // One run of `options`; returns how it ended.
    const RunOutcome& run(const RunOptions& options);
    // The caller refused the run before it began (a printer that takes no
    // job): the end of an earlier one is no news.
    void refused();
    // A confirmed cancel: the unit under way is finished, then the run
    // stops and keeps what it wrote beside the earlier files.
    void cancel();

    const FormVariant& variant() const { return variant_; }
    ErrorReporter& reporter() { return reporter_; }
    bool running() const;
    // True when the last run got as far as the object loop.
    bool started() const { return runStarted_; }
    const RunOutcome& outcome() const { return outcome_; }
    // The field at fault of a refused run, for the form's focus.
    std::optional<Control> fieldAtFault() const { return fieldAtFault_; }
    const RunState& state() const { return r_.run; }
    // Records and their sum written by the last run.
    const SapExport::Balance& sapBalance() const { return r_.sapExport->balance(); }
    // Findings of the plausibility check the last run made of its selection.
    std::int64_t checkFindings() const { return checkFindings_; }
    // The ledger of the last run: its comparison with the last finished run
    // of its SAP file.
    const RunLedger& ledger() const { return ledger_; }
    // How far the run has come (read at its yields).
    RunProgress progress();

    // The client's settings: the stored folder, a setting stored at once,
    // the settings table for the options dialog.
    RunSettings& settings() { return settings_; }
    // The message box of the run.
    MessageBoxPort& messageBox() { return u_.messages; }

private:
    // The selection as the plausibility check takes it.
    CheckSelection checkSelection() const;
    // Refuses a run whose data it could only report errors about, before
    // anything is written (run_preconditions.h); false when refused.
    bool checkDataBeforeRun();
    // The plausibility check of the selection runs beside the run; its
    // findings are counted once the run is over.
    void startPlausibilityCheck();
    void finishPlausibilityCheck();
    void performRun();
    void resetRunCounters();
    // Opens the work database and its table; false, with both closed again,
    // when the run cannot go on.
    bool openWorkTables();
    // Puts the SAP file and the protocol in place, or beside the earlier
    // ones when the user stopped the run; false when the SAP file is not.
    bool placeFiles();
    OutputPair& pairOf() { return u_.outputPair ? *u_.outputPair : ownPair_; }
    bool PrepareOutputs();
    void finishRun();
    void determineOutcome();
    // The run's entry in the ledger beside the SAP file, and the copy of the file.
    void writeLedger(bool fileTaken);

    RunPorts u_;
    // Every report of the run goes through it (see run_reporter.h).
    RunReporter reporter_;
    const FormVariant& variant_;
    RunOptions o_;
    SapFile sapFile_;
    RunRecords r_;
    ObjectLoop loop_;
    OutputPair ownPair_;
    // Where the last run put its SAP file and protocol.
    OutputPair::Placed stored_;
    // Held from the check of the output files until they are in place.
    std::vector<OutputLock> locks_;
    RunOutcome outcome_;
    std::optional<Control> fieldAtFault_;
    RunLedger ledger_;
    RunSettings settings_;
    Database workDb_;
    bool runStarted_ = false;
    std::int64_t checkFindings_ = 0;
    std::unique_ptr<BackgroundCheck> check_;
};

} // namespace zelsap
