#pragma once
// One export without a window, as the export form runs it after
// ZELSAP_Aufruf (or BeSAP_Aufruf for the account form): shared by
// "zelsap export" and "zelsap demo".
#include "values/currency.h"
#include "values/variant.h"
#include "component/form_port.h"
#include "export/export_options.h"
#include "export/run_outcome.h"
#include "payroll/control_totals.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

namespace zelsap::app {

struct ExportResult {
    std::string sapPath;
    std::string protocolPath; // empty when no protocol file was written
    std::string printJob;  // "Drucker NAME, Auftrag NAME-ID" when a printer took the protocol
    bool protocolFailed = false; // the protocol could not be finished or printed
    std::int64_t records = 0;
    Currency sum;
    ControlTotals controlTotals;
    std::int64_t findings = 0; // of the plausibility check of the selection
    RunOutcome outcome;
    // The difference to the last finished run of the SAP file, one line; empty when there was none.
    std::string comparison;
};

// The exit status of zelsap export for how the run ended: 0 finished and
// wrote everything, 3 finished but left records out or reported errors,
// 1 did not start, was stopped or failed.
int exitStatus(const RunOutcome& outcome);

// The Qt application a batch run draws its protocol with; without a
// display it renders offscreen.
class BatchQtApplication {
public:
    BatchQtApplication();
    ~BatchQtApplication();
    BatchQtApplication(const BatchQtApplication&) = delete;
    BatchQtApplication& operator=(const BatchQtApplication&) = delete;

private:
    // Qt keeps a reference to the argument count for the application's life.
    int argc_ = 1;
    char name_[7] = "zelsap";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// The call parameters a host hands the component for a client database:
// 0 its absolute path, 2, 5 the status month (the text MM.JJJJ when given,
// else the client record's), 53 the workstation. Throws RuntimeError when
// the database is missing or the status month cannot be read.
std::vector<Variant> callParametersFor(const std::string& db, const std::string& statusMonth,
                                         std::int32_t workstation);

// What a run wrote: the paths, the number of records and their sum.
void printResult(const ExportResult& result, std::ostream& out);

// Runs the export; messages and questions go to standard error. Throws
// RuntimeError when the component refuses the call (a missing database).
// The environment variable ZELSAP_TEST_FAIL_WRITE=N makes the Nth write of
// the SAP file and the protocol PDF (counted together) and every later one
// fail as on a full disk: a test seam. The protocol is drawn on a thread of
// its own; ZELSAP_TEST_DIRECT_DRAWING=1 draws it on the run's thread, as a
// test compares. ZELSAP_TEST_PROGRESS_STEP_MS=N makes the progress display's
// clock advance by N milliseconds at every reading instead of with time.
ExportResult runBatchExport(const ExportOptions& options);

} // namespace zelsap::app
