// What the client's data must hold before a run writes anything.
#include "export/export_run.h"

#include "export/run_preconditions.h"

namespace zelsap {

CheckSelection ExportRun::checkSelection() const
{
    CheckSelection auswahl;
    auswahl.art = variant_.accounts() ? CheckSelection::Art::Accounts : CheckSelection::Art::Objects;
    auswahl.von = std::stoll(r_.fromNumber);
    auswahl.bis = std::stoll(r_.toNumber);
    auswahl.modus = o_.period;
    auswahl.periodeVon = r_.lauf.PeriodeVon;
    auswahl.periodeBis = r_.lauf.PeriodeBis;
    return auswahl;
}

bool ExportRun::checkDataBeforeRun()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    RunPreconditions vorab;
    // Data that cannot even be read for this is no data to run with.
    if (!p.step([&] { vorab = checkBeforeRun(r_.clientDatabase(), checkSelection()); }))
        return false;
    outcome_.skippedRows = vorab.rowsWithoutValue;
    if (vorab.refusals.empty())
        return true;
    u_.messages.show(refusalMessage(vorab.refusals), MsgButtons::OK, MsgIcon::Critical, "Daten des Mandanten");
    fieldAtFault_ = Control::inpVonObnr;
    return false;
}

} // namespace zelsap
