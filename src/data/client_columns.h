#pragma once
// What a run reads of a client database: the tables and columns of the
// client-schema contract. A client that lacks one of them is refused before
// anything is written, and the plausibility check names the same gaps.
#include "data/database.h"

#include <string>
#include <vector>

namespace zelsap {

struct ClientTableRead {
    std::string name;
    std::vector<std::string> columns;
    bool accountsOnly = false; // read by the account-number form only
};

// The one list of what is read.
const std::vector<ClientTableRead>& clientColumnsRead();

// What of that list the database lacks: "Tabelle X" or "Spalte T.c", in the
// list's order; the account master only when `accounts`. Throws RuntimeError
// for any other error of the engine.
std::vector<std::string> missingClientColumns(Database& db, bool accounts);

// One German message naming the gaps; empty when there are none.
std::string missingClientColumnsText(const std::vector<std::string>& gaps);

} // namespace zelsap
