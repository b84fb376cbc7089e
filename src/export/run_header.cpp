// The page header's view of the run.
#include "export/run_header.h"

#include "export/run_options.h"
#include "export/run_records.h"

namespace zelsap {

PeriodenOption RunHeader::periodenOption() const { return r_.lauf.modus; }
Date RunHeader::periodeVon() const { return r_.lauf.PeriodeVon; }
Date RunHeader::periodeBis() const { return r_.lauf.PeriodeBis; }
bool RunHeader::rechnungsDuplikat() const { return o_.invoiceDuplicate == 1; }
int RunHeader::bsstModus() const { return r_.bsstModus(); }
bool RunHeader::probelauf() const { return o_.trial; }

ObjektKopfDaten RunHeader::objekt() const
{
    ObjektKopfDaten o;
    o.ObjAnschrift = r_.ObjFeld("ObjAnschrift");
    o.ObjOrt = r_.ObjFeld("ObjOrt");
    o.ObjPlz = r_.ObjFeld("ObjPlz");
    o.ObjUID = r_.ObjFeld("ObjUID");
    o.Objrename = r_.ObjFeld("ObjReName");
    o.Objrestr = r_.ObjFeld("ObjReStr");
    o.ObjRepost = r_.ObjFeld("ObjRePost");
    o.Objreort = r_.ObjFeld("ObjReOrt");
    return o;
}

ClientHeaderData RunHeader::mandant() const
{
    ClientHeaderData m;
    m.MandName = r_.MandFeld("MandName");
    m.MandName2 = r_.MandFeld("MandName2");
    m.MandName3 = r_.MandFeld("MandName3");
    m.MandAnschrift = r_.MandFeld("MandAnschrift");
    m.MandNation = r_.MandFeld("MandNation");
    m.MandPlz = r_.MandFeld("MandPlz");
    m.MandOrt = r_.MandFeld("MandOrt");
    return m;
}

} // namespace zelsap
