// What the client's data must hold before a run writes anything.
#include "export/export_run.h"

#include "export/run_preconditions.h"

namespace zelsap {

CheckSelection ExportRun::checkSelection() const
{
    CheckSelection selection;
    selection.art = variant_.accounts() ? CheckSelection::Art::Accounts : CheckSelection::Art::Objects;
    selection.from = std::stoll(r_.fromNumber);
    selection.to = std::stoll(r_.toNumber);
    selection.mode = o_.period;
    selection.periodeVon = r_.run.PeriodeVon;
    selection.periodeBis = r_.run.PeriodeBis;
    return selection;
}

bool ExportRun::checkDataBeforeRun()
{
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    RunPreconditions upfront;
    // Data that cannot even be read for this is no data to run with.
    if (!p.step([&] { upfront = checkBeforeRun(r_.clientDatabase(), checkSelection()); }))
        return false;
    outcome_.skippedRows = upfront.rowsWithoutValue;
    if (upfront.refusals.empty())
        return true;
    u_.messages.show(refusalMessage(upfront.refusals), MsgButtons::OK, MsgIcon::Critical, "Daten des Mandanten");
    fieldAtFault_ = Control::inpVonObnr;
    return false;
}

} // namespace zelsap
