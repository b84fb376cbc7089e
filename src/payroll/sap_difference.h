#pragma once
// The difference between two SAP files per personnel number and wage code:
// what payroll wants to know before it imports this month's file. Records
// of the same number and code are added up within each file.
#include "values/currency.h"
#include "payroll/record_sums.h"

#include <string>
#include <vector>

namespace zelsap {

struct DifferenceRow {
    enum class Art { Fresh, Away, Changed };
    Art art = Art::Changed;
    std::string persnr;
    std::string lohncode;
    Currency alt; // zero for a new one
    Currency fresh; // zero for one gone
    Currency difference() const { return fresh - alt; }
};

struct SapDifference {
    std::vector<DifferenceRow> lines; // by personnel number, then wage code
    Currency altSum;
    Currency freshSum;
};

// Throws the overflow error when a total or the sum of a key is out of range.
SapDifference sapDifference(const RecordSums& alt, const RecordSums& fresh);

// The difference as a table of German text lines, with a total line.
std::vector<std::string> differenceText(const SapDifference& difference);

// The columns of that table, and the cells of one line and of the total
// line as it shows them ("geändert", "4711", "0815", "350,00", ...).
std::vector<std::string> differenceColumns();
std::vector<std::string> differenceCells(const DifferenceRow& line);
std::vector<std::string> differenceTotalCells(const SapDifference& difference);

} // namespace zelsap
