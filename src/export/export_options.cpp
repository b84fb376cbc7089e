/*
 * Turns the wishes of an export without a window into the shared state and the options of the run.
 * presetOutputFolder may put the folder into the shared state before the form loads.
 * exportRunOptions then lays the wishes over the opened run's defaults and queues changed settings
 * for storing.
 */
#include "export/export_options.h"

#include "data/client_location.h"
#include "export/export_run.h"
#include "export/output_folder.h"

namespace zelsap {
namespace {

// An unset wish leaves the stored box as it is; a set one makes it 1 or 0.
void setBox(std::int16_t& box, const std::optional<bool>& value)
{
    if (value)
        box = *value ? 1 : 0;
}

} // namespace

bool presetOutputFolder(const ExportOptions& o, ExportForm form, SharedState& state)
{
    // Any other form, or a client with a folder beside it, keeps its folder, and the folder still
    // goes through exportRunOptions.
    if (form != ExportForm::frmZELSAP || ClientLocation(state.gDbName).hasFolderBeside())
        return false;
    state.gLocalFolder = o.outputFolder;
    return true;
}

RunOptions exportRunOptions(const ExportOptions& o, RunOptions r, ExportRun& run, SharedState& state,
                            bool folderPreset)
{
    // Setting 350 is queued only when the named folder differs from the stored one.
    if (!o.outputFolder.empty() && !folderPreset && run.variant().accounts()) {
        r.folder = namedOutputFolder(o.outputFolder, run.reporter(), run.messageBox());
        if (!sameFolder(r.folder, run.settings().storedFolder()))
            r.settingsToStore[350] = r.folder;
    }
    // The box holds for this run's protocol even when it cannot be stored.
    if (o.postenNr) {
        // For example, a stored false and a wished true queue "1".
        if (*o.postenNr != state.PoNrDrucken)
            r.settingsToStore[12] = *o.postenNr ? "1" : "0";
        state.PoNrDrucken = *o.postenNr;
    }
    state.PrintControlTotals = o.controlTotals;
    r.trial = o.trialRun;
    r.fromNumber = o.fromObject;
    r.toNumber = o.toObject;
    switch (o.mode) {
    case ExportOptions::Mode::Standard: r.period = PeriodOption::Standard; break;
    case ExportOptions::Mode::Month: r.period = PeriodOption::MonthSelection; break;
    case ExportOptions::Mode::Period: r.period = PeriodOption::PeriodRange; break;
    }
    r.periodFrom = o.monthFrom;
    r.periodTo = o.monthTo;
    setBox(r.grandTotals, o.grandTotals);
    setBox(r.euro, o.euro);
    setBox(r.dispatchAddress, o.shippingAddress);
    setBox(r.separateBlocks, o.bsst);
    setBox(r.emptyFixedTerm, o.leer);
    setBox(r.invoiceDuplicate, o.invoiceDuplicate);
    // Empty keeps the file name of the defaults.
    if (!o.file.empty())
        r.fileName = o.file;
    return r;
}

} // namespace zelsap
