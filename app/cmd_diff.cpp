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

struct Runs {
    std::optional<std::int64_t> von, bis;
};

int runDiff(const zelsap::app::LedgerLocation& ort, const Runs& laeufe)
{
    try {
        const std::string ledger = ort.pfad();
        const zelsap::Ledger buch = zelsap::app::readLedgerWithWarnings(ledger, "diff");
        const zelsap::RunComparison v = zelsap::compareRuns(
            buch, ledger, laeufe.von, laeufe.bis, zelsap::RegionalSettings::current().decimalSeparator);
        for (const std::string& hinweis : v.hinweise)
            std::cerr << "zelsap diff: Hinweis: " << hinweis << '\n';
        for (const std::string& zeile : v.text)
            std::cout << zeile << '\n';
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap diff: " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineDiff(CLI::App& befehl)
{
    auto ort = zelsap::app::addLedgerOptions(befehl);
    auto laeufe = std::make_shared<Runs>();
    befehl.add_option("--from", laeufe->von, help("der ältere Lauf, Nummer wie zelsap runs sie listet", "der vorletzte beendete Lauf mit unveränderter Datei", "--from 12"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(1, 999999999));
    befehl.add_option("--to", laeufe->bis, help("der neuere Lauf", "der letzte beendete Lauf mit unveränderter Datei", "--to 14"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(1, 999999999));
    return [ort, laeufe] { return runDiff(*ort, *laeufe); };
}

const zelsap::CommandRegistration registration{
    "diff", "vergleicht die SAP-Dateien zweier Läufe je Personalnummer und Lohnart", defineDiff};

} // namespace
