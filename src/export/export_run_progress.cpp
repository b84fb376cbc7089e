// How far the run of the export form has come.
#include "export/export_run.h"

namespace zelsap {

namespace {

// The share of the rows of `r` before its current one; none when it holds no rows.
double beforeCurrent(Recordset& r)
{
    const std::int32_t alle = r.isOpen() ? r.recordCount() : 0;
    const std::int32_t position = alle > 0 ? r.absolutePosition() : -1;
    return position > 0 ? static_cast<double>(position) / alle : 0.0;
}

} // namespace

RunProgress ExportRun::progress()
{
    RunProgress f;
    f.einheiten = r_.lauf.UnitCounter;
    f.seiten = r_.lauf.seitenImLauf;
    if (!u_.state.gLaeuft || !r_.OO_Data.refreshed())
        return f;
    Recordset& objekte = r_.OO_Data.recordset();
    f.objekte = objekte.isOpen() ? objekte.recordCount() : 0;
    if (f.objekte == 0)
        return f;
    const std::int32_t position = objekte.absolutePosition();
    f.objekteFertig = position < 0 ? f.objekte : position;
    const double imObjekt = position >= 0 && r_.BE_Data.refreshed() ? beforeCurrent(r_.BE_Data.recordset()) : 0.0;
    f.anteil = (f.objekteFertig + imObjekt) / f.objekte;
    return f;
}

} // namespace zelsap
