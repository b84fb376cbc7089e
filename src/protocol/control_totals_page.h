#pragma once
// The last page of the protocol when the clerk asks for it: the control
// totals of the SAP file per wage code and active/passive, so that payroll
// can reconcile the import without adding up the charge lines.
#include "payroll/kontrollsummen.h"
#include "protocol/page_frame.h"

namespace zelsap {

void KontrollsummenSeite(PageFrame& frame, const Kontrollsummen& summen);

} // namespace zelsap
