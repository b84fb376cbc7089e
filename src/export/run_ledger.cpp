// The ledger entry of a run that wrote a SAP file: what payroll needs to
// know which file was sent when, and to compare it with the next one.
#include "export/run_ledger.h"

#include "values/regional_settings.h"
#include "payroll/ledger.h"
#include "files/sha256.h"

#include <filesystem>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zelsap {
namespace {

const char* modeText(PeriodOption mode)
{
    switch (mode) {
    case PeriodOption::Standard: return "Standard";
    case PeriodOption::MonthSelection: return "Monat";
    case PeriodOption::PeriodRange: return "Periode";
    }
    return "";
}

// A file as the ledger names it.
std::string absolute(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

} // namespace

RunLedger::RunLedger(ErrorReporter& reporter, std::string location) : reporter_(reporter), location_(std::move(location))
{
}

void RunLedger::compare(bool finished, const std::string& sapPath, const std::string& runFile,
                        const std::set<Date>& cutoffs)
{
    comparison_.reset();
    line_.clear();
    if (!finished)
        return;
    // The run's pages are drawn and freed by now; what the C library keeps
    // of them goes back before the two files' tables are built, so the peak
    // of a large run is the run's or the comparison's, not both.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    // Only a hint for the clerk: what cannot be compared is said, and the
    // run stands as it ended.
    try {
        const std::string absoluteSapPath = absolute(sapPath);
        const std::string& trenner = RegionalSettings::current().decimalSeparator;
        comparison_ = compareWithLastRun(ledgerPathFor(absoluteSapPath), absoluteSapPath, runFile,
                                               std::vector<Date>(cutoffs.begin(), cutoffs.end()), trenner);
        if (comparison_)
            line_ = comparisonSummary(*comparison_);
    } catch (const RuntimeError& e) {
        line_ = "Gegenüber dem letzten Lauf: kein Vergleich möglich (" + e.description() + ")";
    }
}

void RunLedger::write(const LedgerRun& run, const std::function<const RunOutcome&()>& endOfRun)
{
    Procedure p(reporter_, location_);
    // A stopped run names the files it kept beside the earlier ones.
    const bool aside = !run.keptSap.empty();
    const std::string absoluteSapPath = aside ? absolute(run.keptSap) : absolute(run.sapPath);
    const std::string book = ledgerPathFor(absoluteSapPath);

    LedgerEntry e;
    e.time = ledgerTimeNow();
    e.workstation = run.workstation;
    e.user = loginName();
    e.mode = modeText(run.period);
    if (run.period != PeriodOption::Standard) {
        e.periodeVon = run.periodFrom;
        e.periodeBis = run.periodTo;
    }
    e.rangeKind = run.accounts ? "Konten" : "Objekte";
    e.rangeFrom = run.fromNumber;
    e.rangeTo = run.toNumber;
    e.file = absoluteSapPath;
    if (aside && !run.keptProtocol.empty())
        e.protocol = absolute(run.keptProtocol);
    if (!run.failed && run.balance) {
        e.controlTotals = run.balance->controlTotals;
        e.keyDates.assign(run.balance->keyDates.begin(), run.balance->keyDates.end());
    }
    // The SAP file is in place by now: an error of the ledger is reported as
    // an error of the run, never as one that undoes it.
    if (run.fileInPlace
        && p.step([&] { withoutStoppingRun([&] { e.sha256 = sha256File(absoluteSapPath).value_or(""); }); })
        && !e.sha256.empty())
        p.step([&] { withoutStoppingRun([&] { archiveFile(absoluteSapPath, book, e.sha256); }); });
    const RunOutcome& end = endOfRun();
    e.records = end.records;
    e.sum = end.sum;
    e.end = end.ledgerEnd();
    e.error = end.error;
    p.step([&] { withoutStoppingRun([&] { appendToLedger(book, e); }); });
}

} // namespace zelsap
