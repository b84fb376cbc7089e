#include "import/import_report.h"

namespace zelsap {

std::int64_t ImportReport::totalRows() const
{
    std::int64_t rows = 0;
    for (const Table& table : tables)
        rows += table.rows;
    return rows;
}

std::vector<std::string> reportLines(const ImportReport& report)
{
    std::vector<std::string> lines(report.notes.begin(), report.notes.end());
    if (!report.warnings.empty()) {
        lines.push_back("Nicht vollständig übernommen:");
        for (const std::string& warning : report.warnings)
            lines.push_back("  " + warning);
    }
    if (!report.missingTables.empty()) {
        lines.push_back("Es fehlen Tabellen, die der Export braucht:");
        for (const std::string& table : report.missingTables)
            lines.push_back("  " + table);
    }
    if (!report.missingColumns.empty()) {
        lines.push_back("Es fehlen Spalten, die der Export braucht:");
        for (const auto& missing : report.missingColumns)
            lines.push_back("  " + missing.table + "." + missing.column);
    }
    if (!report.misfits.empty()) {
        lines.push_back("Werte, die nicht zum Spaltentyp passen (leer übernommen; Datum mit Uhrzeit: nur der Tag):");
        for (const auto& misfit : report.misfits)
            lines.push_back("  " + misfit.table + "." + misfit.column + " (" + misfit.type + "): " +
                            std::to_string(misfit.count) + " Werte, erstmals in Zeile " +
                            std::to_string(misfit.firstRow));
    }
    return lines;
}

} // namespace zelsap
