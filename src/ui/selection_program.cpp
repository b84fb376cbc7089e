/*
 * Turns a selection result into the export form's range fields, and treats an object number of
 * zero or below as no choice.
 */
#include "ui/selection_program.h"

namespace zelsap {

std::optional<RangeFields> SelectionRange(SelectionKind art, const SelectionResult& result)
{
    if (result.objNr <= 0)
        return std::nullopt;
    const std::string obj = std::to_string(result.objNr);
    if (art == SelectionKind::Object)
        return RangeFields{obj, obj, "1", "9999"};
    const std::string be = std::to_string(result.beNr);
    return RangeFields{obj, obj, be, be};
}

} // namespace zelsap
