// How far the run of the export form has come.
#include "export/export_run.h"

namespace zelsap {

namespace {

// The share of the rows of `r` before its current one; none when it holds no rows.
double vorAktueller(Recordset& r)
{
    const std::int32_t alle = r.isOpen() ? r.recordCount() : 0;
    const std::int32_t position = alle > 0 ? r.absolutePosition() : -1;
    return position > 0 ? static_cast<double>(position) / alle : 0.0;
}

} // namespace

RunProgress ExportRun::progress()
{
    RunProgress f;
    f.einheiten = lauf_.BeZaehler;
    f.seiten = lauf_.seitenImLauf;
    if (!u_.state.gLaeuft || !OO_Data.refreshed())
        return f;
    Recordset& objekte = OO_Data.recordset();
    f.objekte = objekte.isOpen() ? objekte.recordCount() : 0;
    if (f.objekte == 0)
        return f;
    const std::int32_t position = objekte.absolutePosition();
    f.objekteFertig = position < 0 ? f.objekte : position;
    const double imObjekt = position >= 0 && BE_Data.refreshed() ? vorAktueller(BE_Data.recordset()) : 0.0;
    f.anteil = (f.objekteFertig + imObjekt) / f.objekte;
    return f;
}

} // namespace zelsap
