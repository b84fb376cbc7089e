#pragma once
// What an import did and what the new client database lacks for an export.
#include <cstdint>
#include <string>
#include <vector>

namespace zelsap {

struct ImportReport {
    struct Table {
        std::string name;
        std::int64_t rows = 0;
    };
    struct MissingColumn {
        std::string table;
        std::string column;
    };
    struct Misfit {
        std::string table;
        std::string column;
        std::string type;      // of the column written to
        std::int64_t count = 0;
        std::int64_t firstRow = 0; // 1-based, in the file's order
    };

    std::vector<Table> tables;              // imported, with their rows
    std::vector<std::string> skippedTables; // not client tables, left out on request
    std::vector<std::string> missingTables; // client tables the file lacks
    std::vector<MissingColumn> missingColumns;
    std::vector<Misfit> misfits;
    // What the clerk must know of the file: values or tables not taken
    // over, a stated row count that differs from the rows read.
    std::vector<std::string> warnings;
    // What was taken over in a form of its own (linked tables, the values
    // of multi-value columns); nothing is missing.
    std::vector<std::string> notes;

    // Nothing an export needs is missing or damaged.
    bool usable() const
    {
        return missingTables.empty() && missingColumns.empty() && misfits.empty() && warnings.empty();
    }
    std::int64_t totalRows() const;
};

// The report's findings as German lines for the clerk: notes, then what
// is wrong or missing.
std::vector<std::string> reportLines(const ImportReport& report);

} // namespace zelsap
