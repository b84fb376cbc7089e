// zelsap runs --db PATH: the ledger of runs, newest first.
#include "command.h"
#include "laufbuch_aufruf.h"

#include "values/runtime_error.h"
#include "payroll/lauf_vergleich.h"

#include <iostream>

namespace {

int runRuns(const zelsap::app::LaufbuchOrt& ort)
{
    try {
        const std::string laufbuch = ort.pfad();
        const zelsap::Laufbuch buch = zelsap::app::laufbuchMitWarnungen(laufbuch, "runs");
        for (const std::string& zeile : zelsap::laufListeText(buch))
            std::cout << zeile << '\n';
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap runs: " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineRuns(CLI::App& befehl)
{
    auto ort = zelsap::app::laufbuchOptionen(befehl);
    return [ort] { return runRuns(*ort); };
}

const zelsap::CommandRegistration registration{"runs", "listet das Laufbuch der Exporte, den neuesten zuerst", defineRuns};

} // namespace
