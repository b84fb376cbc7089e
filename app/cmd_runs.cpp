// zelsap runs --db PATH: the ledger of runs, newest first.
#include "command.h"
#include "ledger_options.h"

#include "values/runtime_error.h"
#include "payroll/run_comparison.h"

#include <iostream>

namespace {

int runRuns(const zelsap::app::LedgerLocation& location)
{
    try {
        const std::string ledger = location.path();
        // The command name "runs" is handed along with the ledger path; the reading itself is done
        // by readLedgerWithWarnings.
        const zelsap::Ledger book = zelsap::app::readLedgerWithWarnings(ledger, "runs");
        for (const std::string& line : zelsap::runListText(book))
            std::cout << line << '\n';
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        // Unlike init-db and rekey, the message carries only the description, not the error
        // number.
        std::cerr << "zelsap runs: " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineRuns(CLI::App& command)
{
    // The returned location is captured by value, so the lambda keeps the parsed ledger options
    // alive until it runs.
    auto location = zelsap::app::addLedgerOptions(command);
    return [location] { return runRuns(*location); };
}

const zelsap::CommandRegistration registration{"runs", "listet das Laufbuch der Exporte, den neuesten zuerst", defineRuns};

} // namespace
