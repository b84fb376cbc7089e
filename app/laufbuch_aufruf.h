#pragma once
// What "zelsap runs" and "zelsap diff" share: where the ledger is (the
// transfer folder beside the client database, or --ledger), and the
// warnings of reading it.
#include "payroll/laufbuch.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace zelsap::app {

struct LaufbuchOrt {
    std::string db;
    std::string laufbuch;
    // The ledger file; throws cli::UsageError when neither or both are given.
    std::string pfad() const;
};

// Adds --db and --ledger to the command.
std::shared_ptr<LaufbuchOrt> laufbuchOptionen(CLI::App& befehl);

// Reads the ledger; its skipped lines go to standard error under `befehl`.
Laufbuch laufbuchMitWarnungen(const std::string& pfad, const char* befehl);

} // namespace zelsap::app
