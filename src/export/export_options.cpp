#include "export/export_options.h"

#include "data/client_location.h"
#include "data/database.h"
#include "export/frm_zelsap.h"
#include "ui/input_box.h"

namespace zelsap {
namespace {

void setBox(std::int16_t& box, const std::optional<bool>& value)
{
    if (value)
        box = *value ? 1 : 0;
}

} // namespace

bool presetOutputFolder(const ExportOptions& o, ExportForm form, SharedState& state)
{
    if (form != ExportForm::frmZELSAP || ClientLocation(state.gDbName).hasFolderBeside())
        return false;
    state.gLokalerOrdner = o.ausgabeOrdner;
    return true;
}

void applyExportOptions(const ExportOptions& o, FrmZelsap& form, SharedState& state,
                        ScriptedInputBox& folderQuestion, bool folderPreset)
{
    if (!o.ausgabeOrdner.empty() && !folderPreset) {
        folderQuestion.script({o.ausgabeOrdner});
        form.cmd_pfad_Click();
    }
    // The box holds for this run's protocol even when it cannot be stored.
    if (o.postenNr) {
        if (*o.postenNr != state.PoNrDrucken)
            form.einstellungVormerken(12, *o.postenNr ? "1" : "0");
        state.PoNrDrucken = *o.postenNr;
    }
    state.KontrollsummenDrucken = o.controlTotals;
    form.chkProbelauf = o.probelauf ? 1 : 0;
    form.inpVonObnr = o.vonObjekt;
    form.inpBisObnr = o.bisObjekt;
    switch (o.modus) {
    case ExportOptions::Modus::Standard: form.OptZliStandard_Click(); break;
    case ExportOptions::Modus::Monat: form.optZliMonAusw_Click(); break;
    case ExportOptions::Modus::Periode: form.optZliPeriodeAusw_Click(); break;
    }
    form.inpAuswPeriode = o.monatVon;
    form.inpAuswPeriodeBis = o.monatBis;
    setBox(form.chkGesSummeDrucken, o.gesamtSummen);
    setBox(form.chkEuroAusweisen, o.euro);
    setBox(form.chkVersandadrDrucken, o.versandadresse);
    setBox(form.chkBSSTSeperat, o.bsst);
    setBox(form.chkLeer, o.leer);
    setBox(form.chkZLalsRE, o.rechnungsDuplikat);
    if (!o.datei.empty())
        form.txt_dateiname = o.datei;
    form.txt_dateiname_Change();
}

} // namespace zelsap
