#pragma once
// What "zelsap runs" and "zelsap diff" show of the ledger: the runs as a
// table, newest first, and the difference between the files of two runs.
#include "payroll/ledger.h"
#include "payroll/sap_file_reader.h"
#include "payroll/sap_difference.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

std::vector<std::string> runListText(const Ledger& book);

struct RunComparison {
    std::vector<std::string> hints; // files read from the ledger's copy, runs left out
    std::vector<std::string> text;     // which runs, then the difference table
};

// Compares the files of runs `from` and `to` (numbers as listed). Without
// them: the last two finished runs whose file can be read with its recorded
// hash; a file changed since its run is never compared, and is named.
// Throws a RuntimeError with a German message when no comparison can be made.
RunComparison compareRuns(const Ledger& book, const std::string& ledgerPath, std::optional<std::int64_t> from,
                                std::optional<std::int64_t> to, const std::string& dezimaltrenner);

// A run's records (the file `thisFile` it wrote, with its status dates)
// against those of the last finished run of the same SAP file whose file
// can still be read with its recorded hash. This run's file is read only
// when there is such a run.
struct LastRunComparison {
    std::string time; // of the earlier run, as the ledger keeps it
    SapDifference difference;
};

// Nothing when the ledger `ledgerPath` (missing or not) names no such run
// of the file `sapPath`. Throws a RuntimeError when the ledger or the
// earlier run's file cannot be read.
std::optional<LastRunComparison> compareWithLastRun(const std::string& ledgerPath,
                                                              const std::string& sapPath,
                                                              const std::string& thisFile,
                                                              const std::vector<Date>& keyDates,
                                                              const std::string& dezimaltrenner);

// "Gegenüber dem Lauf vom 03.02.2024: 3 neu, 1 weggefallen, 5 geändert, Summe +412,50"
std::string comparisonSummary(const LastRunComparison& comparison);

} // namespace zelsap
