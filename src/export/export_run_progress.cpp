// How far the run of the export form has come.
#include "export/export_run.h"

namespace zelsap {

namespace {

// The share of the rows of `r` before its current one; none when it holds no rows.
double beforeCurrent(Recordset& r)
{
    const std::int32_t all = r.isOpen() ? r.recordCount() : 0;
    const std::int32_t position = all > 0 ? r.absolutePosition() : -1;
    return position > 0 ? static_cast<double>(position) / all : 0.0;
}

} // namespace

RunProgress ExportRun::progress()
{
    RunProgress f;
    f.units = r_.run.UnitCounter;
    f.pages = r_.run.pagesInRun;
    if (!u_.state.gLaeuft || !r_.OO_Data.refreshed())
        return f;
    Recordset& objects = r_.OO_Data.recordset();
    f.objects = objects.isOpen() ? objects.recordCount() : 0;
    if (f.objects == 0)
        return f;
    const std::int32_t position = objects.absolutePosition();
    f.objectsDone = position < 0 ? f.objects : position;
    const double inObject = position >= 0 && r_.BE_Data.refreshed() ? beforeCurrent(r_.BE_Data.recordset()) : 0.0;
    f.share = (f.objectsDone + inObject) / f.objects;
    return f;
}

} // namespace zelsap
