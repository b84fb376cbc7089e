#pragma once
// An imported table against what mdb-export, an independent reader on the
// same library, prints for it: rows and values after normalising number
// and date formats. Where mdb-export is known to print something else than
// the file holds, the value is counted under the reason instead.
#include "import/jet_value.h"
#include "support/imported_file.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zelsap::test {

// Rows of fields as mdb-export prints them, the header row first.
std::vector<std::vector<std::string>> mdbExport(const std::filesystem::path& file, const std::string& table);

struct Comparison {
    std::int64_t tables = 0;
    std::int64_t rows = 0;
    std::int64_t equalValues = 0;
    std::map<std::string, std::int64_t> knownDifferences; // values by reason
    std::int64_t staleRowCounts = 0; // tables whose stated count differs from the rows read
};

inline constexpr const char* EarlyOrLateDate = "mdb-export schreibt Daten vor 1900 und nach etwa 2700 falsch";
inline constexpr const char* CalculatedColumn = "mdb-export liest berechnete Spalten nicht";
inline constexpr const char* ExtendedDate = "mdb-export kennt Date/Time Extended nicht";
inline constexpr const char* BeyondBmp = "mdb-export schreibt Zeichen außerhalb der BMP als ??";
inline constexpr const char* GuidForm =
    "mdb-export lässt in GUIDs den letzten Bindestrich aus, bei Jet 3 als Hex-Text";
inline constexpr const char* PackedAttachment = "mdb-export schreibt Anlagen gepackt, wie Access sie speichert";
inline constexpr const char* UnknownType = "mdb-export schreibt Spalten unbekannten Typs als NULL";

// Compares the table `table` of `db` with mdb-export's print of the table
// `table.nameInFile()` of `mdb`, with gtest expectations for every row and
// value that differs for no known reason.
void compareTable(const std::filesystem::path& mdb, const JetTable& table, PlainDb& db, Comparison& comparison);

} // namespace zelsap::test
