// zelsap runs --db PATH: the ledger of runs, newest first.
#include "command.h"
#include "ledger_options.h"

#include "values/runtime_error.h"
#include "payroll/run_comparison.h"

#include <iostream>

namespace {

int runRuns(const zelsap::app::LedgerLocation& ort)
{
    try {
        const std::string ledger = ort.pfad();
        const zelsap::Ledger buch = zelsap::app::readLedgerWithWarnings(ledger, "runs");
        for (const std::string& zeile : zelsap::runListText(buch))
            std::cout << zeile << '\n';
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap runs: " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineRuns(CLI::App& befehl)
{
    auto ort = zelsap::app::addLedgerOptions(befehl);
    return [ort] { return runRuns(*ort); };
}

const zelsap::CommandRegistration registration{"runs", "listet das Laufbuch der Exporte, den neuesten zuerst", defineRuns};

} // namespace
