#pragma once
// What "zelsap runs" and "zelsap diff" share: where the ledger is (the
// transfer folder beside the client database, or the workstation's folder
// for a client on a server, or --ledger), and the
// warnings of reading it.
#include "payroll/ledger.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace zelsap::app {

struct LedgerLocation {
    std::string db;              // a file or a server address
    std::string outputFolder;   // with a server: this workstation's folder
    std::string ledger;
    // The ledger file; throws cli::UsageError when neither or both are
    // given, the engine's errors when setting 350 cannot be read.
    std::string path() const;
};

// Adds --db, --output-dir and --ledger to the command.
std::shared_ptr<LedgerLocation> addLedgerOptions(CLI::App& command);

// Reads the ledger; its skipped lines go to standard error under `command`.
Ledger readLedgerWithWarnings(const std::string& path, const char* command);

} // namespace zelsap::app
