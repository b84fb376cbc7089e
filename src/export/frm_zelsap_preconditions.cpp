// What the client's data must hold before "Exportieren" writes anything.
#include "export/frm_zelsap.h"

#include "export/run_preconditions.h"

namespace zelsap {

CheckSelection FrmZelsap::checkSelection() const
{
    CheckSelection auswahl;
    auswahl.art = variante_.konten() ? CheckSelection::Art::Konten : CheckSelection::Art::Objekte;
    auswahl.von = std::stoll(trimmedFromObjNr_);
    auswahl.bis = std::stoll(trimmedToObjNr_);
    auswahl.modus = periodenAuswahl;
    auswahl.periodeVon = lauf_.PeriodeVon;
    auswahl.periodeBis = lauf_.PeriodeBis;
    return auswahl;
}

bool FrmZelsap::checkDataBeforeRun()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    RunPreconditions vorab;
    // Data that cannot even be read for this is no data to run with.
    if (!p.step([&] { vorab = checkBeforeRun(clientDatabase(), checkSelection()); }))
        return false;
    outcome_.skippedRows = vorab.rowsWithoutValue;
    if (vorab.refusals.empty())
        return true;
    u_.messages.show(refusalMessage(vorab.refusals), MsgButtons::OK, MsgIcon::Critical, "Daten des Mandanten");
    u_.view.setFocus(Steuerelement::inpVonObnr);
    return false;
}

} // namespace zelsap
