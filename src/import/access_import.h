#pragma once
// Takes over the tables of an Access client database into a new client
// database: the client tables with the client schema's column types (so the
// result exports like a client made by init-db), every other table with
// types mapped from its Jet types. Written to a scratch file beside the
// target and put in place only when every table holds as many rows as the
// source gave.
#include "import/import_report.h"
#include "import/import_source.h"

#include <cstdint>
#include <string>

namespace zelsap {

struct ImportOptions {
    std::string clientPassword;   // of the new client database
    bool onlyClientTables = false; // leave out the file's other tables
    bool replace = false;          // an existing target is replaced at the very end
};

// What the import tells its caller while it runs.
class ImportObserver {
public:
    virtual ~ImportObserver() = default;
    virtual void tableImported(const std::string& table, std::int64_t rows) = 0;
    // Asked between rows; true stops the import and writes nothing.
    virtual bool cancelled() = 0;
};

// The report of a written import. ImportError (ImportCancelled when asked
// to stop) when nothing was written.
ImportReport importTables(ImportSource& source, const std::string& target, const ImportOptions& options,
                          ImportObserver& observer);

} // namespace zelsap
