// zelsap diff --db PATH [--from N] [--to N]: the SAP files of two runs of
// the ledger compared per personnel number and wage code.
#include "command.h"
#include "ledger_options.h"

#include "cli/parser.h"
#include "cli/validators.h"
#include "values/regional_settings.h"
#include "values/runtime_error.h"
#include "payroll/run_comparison.h"

#include <iostream>
#include <memory>

namespace {

using zelsap::cli::help;

// Either end may stay unset and is then passed to compareRuns as nullopt.
struct Runs {
    std::optional<std::int64_t> from, to;
};

int runDiff(const zelsap::app::LedgerLocation& location, const Runs& runs)
{
    try {
        const std::string ledger = location.path();
        const zelsap::Ledger book = zelsap::app::readLedgerWithWarnings(ledger, "diff");
        const zelsap::RunComparison v = zelsap::compareRuns(
            book, ledger, runs.from, runs.to, zelsap::RegionalSettings::current().decimalSeparator);
        // Hints go to standard error and the comparison itself to standard output, so the
        // comparison can be redirected alone.
        for (const std::string& hint : v.hints)
            std::cerr << "zelsap diff: Hinweis: " << hint << '\n';
        for (const std::string& line : v.text)
            std::cout << line << '\n';
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        // Only the description is printed here, without the error number that the other commands
        // show.
        std::cerr << "zelsap diff: " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineDiff(CLI::App& command)
{
    auto location = zelsap::app::addLedgerOptions(command);
    auto runs = std::make_shared<Runs>();
    // Both run numbers must be whole numbers from 1 to 999999999.
    command.add_option("--from", runs->from, help("der ältere Lauf, Nummer wie zelsap runs sie listet", "der vorletzte beendete Lauf mit unveränderter Datei", "--from 12"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(1, 999999999));
    command.add_option("--to", runs->to, help("der neuere Lauf", "der letzte beendete Lauf mit unveränderter Datei", "--to 14"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(1, 999999999));
    return [location, runs] { return runDiff(*location, *runs); };
}

const zelsap::CommandRegistration registration{
    "diff", "vergleicht die SAP-Dateien zweier Läufe je Personalnummer und Lohnart", defineDiff};

} // namespace
