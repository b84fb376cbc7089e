#pragma once
// The last page of the protocol when the clerk asks for it: the control
// totals of the SAP file per wage code and active/passive, so that payroll
// can reconcile the import without adding up the charge lines.
#include "payroll/control_totals.h"
#include "protocol/page_frame.h"

namespace zelsap {

void controlTotalsPage(PageFrame& frame, const ControlTotals& totals);

} // namespace zelsap
