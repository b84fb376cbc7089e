#pragma once
// The ledger beside the SAP file, as one run sees it: the comparison of its
// records with the last finished run of the same file, and its entry, with
// the copy of the file it wrote. It is told what the run did in plain
// values and reads nothing of the run itself.
#include "common/error_reporter.h"
#include "export/run_outcome.h"
#include "export/sap_export.h"
#include "payroll/run_comparison.h"
#include "protocol/header_source.h"
#include "values/date.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace zelsap {

// What a run did, as its ledger entry tells it.
struct LedgerRun {
    // The SAP file the run's options name.
    std::string sapPath;
    // A stopped run: where it kept its files beside the earlier ones (the
    // protocol empty when it kept none); empty for every other run.
    std::string keptSap, keptProtocol;
    bool failed = false;
    // The SAP file is in place: its hash is recorded and a copy archived.
    bool fileInPlace = false;
    std::string workstation;
    PeriodOption period = PeriodOption::Standard;
    Date periodFrom, periodTo;
    bool accounts = false;
    std::string fromNumber, toNumber;
    const SapExport::Balance* balance = nullptr;
};

class RunLedger {
public:
    // Errors are reported at `location`.
    RunLedger(ErrorReporter& reporter, std::string location);

    // Compares the records in `runFile` (the file, or a trial run's scratch
    // file) of a run of `sapPath` that `finished`, with status dates
    // `cutoffs`, with the last finished run's. A run that did not finish
    // has no comparison.
    void compare(bool finished, const std::string& sapPath, const std::string& runFile, const std::set<Date>& cutoffs);
    // The comparison as one line (empty when there is no earlier run), and
    // the lines behind it.
    const std::string& comparisonLine() const { return line_; }
    const std::optional<LastRunComparison>& comparison() const { return comparison_; }

    // Archives the SAP file of `run` and appends its entry. `endOfRun` gives
    // the run's outcome once the copy is made, so that the entry tells the
    // run as it ended, a copy that failed included.
    void write(const LedgerRun& run, const std::function<const RunOutcome&()>& endOfRun);

private:
    ErrorReporter& reporter_;
    std::string location_;
    std::optional<LastRunComparison> comparison_;
    std::string line_;
};

} // namespace zelsap
