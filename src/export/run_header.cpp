// The page header's view of the run.
#include "export/run_header.h"

#include "export/run_options.h"
#include "export/run_records.h"

namespace zelsap {

// The period comes from the run's records, not from the typed options.
PeriodOption RunHeader::periodOption() const { return r_.run.mode; }
Date RunHeader::periodeVon() const { return r_.run.PeriodeVon; }
Date RunHeader::periodeBis() const { return r_.run.PeriodeBis; }
// The form's check box holds 1 when ticked; any other value counts as not ticked.
bool RunHeader::invoiceDuplicate() const { return o_.invoiceDuplicate == 1; }
int RunHeader::bsstMode() const { return r_.bsstMode(); }
bool RunHeader::trialRun() const { return o_.trial; }

// Copies the object row's address and invoice columns into the header's fields, one column each.
ObjectHeaderData RunHeader::object() const
{
    ObjectHeaderData o;
    o.ObjAnschrift = r_.ObjField("ObjAnschrift");
    o.ObjOrt = r_.ObjField("ObjOrt");
    o.ObjPlz = r_.ObjField("ObjPlz");
    o.ObjUID = r_.ObjField("ObjUID");
    o.Objrename = r_.ObjField("ObjReName");
    o.Objrestr = r_.ObjField("ObjReStr");
    o.ObjRepost = r_.ObjField("ObjRePost");
    o.Objreort = r_.ObjField("ObjReOrt");
    return o;
}

// Copies the client row's name and address columns into the header's fields.
ClientHeaderData RunHeader::client() const
{
    ClientHeaderData m;
    m.MandName = r_.ClientField("MandName");
    m.MandName2 = r_.ClientField("MandName2");
    m.MandName3 = r_.ClientField("MandName3");
    m.MandAnschrift = r_.ClientField("MandAnschrift");
    m.MandNation = r_.ClientField("MandNation");
    m.MandPlz = r_.ClientField("MandPlz");
    m.MandOrt = r_.ClientField("MandOrt");
    return m;
}

} // namespace zelsap
