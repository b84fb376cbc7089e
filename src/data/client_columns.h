#pragma once
// What a run reads of a client database: the tables and columns of the
// client-schema contract. A client that lacks one of them is refused before
// anything is written, and the plausibility check names the same gaps.
#include "data/database.h"

#include <functional>
#include <optional>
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

// The same, with the columns of a table (names in any case; nullopt for a
// missing table) asked of `columnsOf`: for a file not yet opened as a client.
using ColumnsOf = std::function<std::optional<std::vector<std::string>>(const std::string& table)>;
std::vector<std::string> missingClientColumns(const ColumnsOf& columnsOf, bool accounts);

// Whether whole tables are among the gaps: then the database is no client
// database at all, not one of an older version.
bool lacksClientTables(const std::vector<std::string>& gaps);

// The message for a database file without the client tables: another
// program's, which is left as it is.
std::string notAClientDatabaseText(const std::string& path);

// One German message naming the gaps; empty when there are none.
std::string missingClientColumnsText(const std::vector<std::string>& gaps);

} // namespace zelsap
