#pragma once
// The lists the selection program offers: the client's objects (number,
// address), rental units (object, unit, name of the current tenant) or the
// accounts of the account master (account, object, unit, text), in number
// order.
#include "data/database.h"
#include "ui/selection_program.h"

#include <string>
#include <vector>

namespace zelsap {

struct SelectionRow {
    SelectionResult key;
    std::vector<std::string> columns;
};

std::vector<std::string> selectionHeadings(SelectionKind art);

// Throws the engine's errors.
std::vector<SelectionRow> readSelectionList(Database& db, SelectionKind art);

} // namespace zelsap
