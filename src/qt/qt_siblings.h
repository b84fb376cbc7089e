#pragma once
// The sibling components this system brings along as Qt windows: the
// error-message program rdnAllgError and the selection program. The host
// registers them; the master-data programs of the host application are not
// among them, so their buttons report a component that cannot be created.
#include "ui/selection_program.h"
#include "ui/sibling_components.h"

#include <iosfwd>

namespace zelsap {

// The selection program: opens the client database of call parameter 0
// and shows its objects, units or accounts in a modal list.
class QtSelectionProgram : public SelectionProgram {
public:
    SelectionResult ObjectSelection(Parameter& parameter) override { return choose(parameter, SelectionKind::Object); }
    SelectionResult UnitSelection(Parameter& parameter) override { return choose(parameter, SelectionKind::Unit); }
    SelectionResult AccountSelection(Parameter& parameter) override { return choose(parameter, SelectionKind::Account); }

private:
    SelectionResult choose(Parameter& parameter, SelectionKind art);
};

// Registers rdnAllgError (a window while one is up, else `batchOut`) and
// the selection program under SelectionProgramName.
void registerQtSiblings(SiblingRegistry& registry, std::ostream& batchOut);

} // namespace zelsap
