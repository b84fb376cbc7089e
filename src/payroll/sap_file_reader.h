#pragma once
// Reads the records back from a SAP file, for the difference between two
// runs, by the layout of payroll/sap_record_layout.h. A record has no
// separators: the date fields (day, deduction month of one or two digits,
// year) are told from the personnel number by the status dates the run
// recorded, the amount by its ten integer digits, the decimal separator and
// two decimals, and the flag is the last character.
#include "values/currency.h"
#include "values/date.h"
#include "payroll/record_sums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

struct ParsedRecord {
    std::string persnr;   // UTF-8
    Currency amount;
    std::string lohncode; // UTF-8, as written ("0815")
    bool active = false;
};

// One line (Windows-1252, without its line end); nullopt when it is no
// record of a file with these status dates and this decimal separator.
std::optional<ParsedRecord> parseSapLine(const std::string& line, const std::vector<Date>& keyDates,
                                           const std::string& dezimaltrenner);

struct ParsedSapFile {
    RecordSums totals;                  // in key order
    std::vector<std::int64_t> unreadable; // line numbers of lines that are no record
};

// The whole file, summed while it is read: its records are never held all
// at once. Throws a RuntimeError when it cannot be read.
ParsedSapFile readSapFile(const std::string& path, const std::vector<Date>& keyDates,
                               const std::string& dezimaltrenner);

} // namespace zelsap
