#pragma once
// The difference to the last run as a document of its own, for payroll to
// keep: a title, the lines in the order the clerk sorted them, and the
// total, on as many pages as they take.
#include "payroll/sap_difference.h"
#include "protocol/print_surface.h"

#include <string>
#include <vector>

namespace zelsap {

// Prints `lines` under `title` (bold, with the page number) and
// `subtitle`, with the column heads on every page, then the total line
// of `difference`, and ends the document.
void PrintDifferenceList(PrintSurface& surface, const std::string& title, const std::string& subtitle,
                           const std::vector<DifferenceRow>& lines, const SapDifference& difference);

} // namespace zelsap
