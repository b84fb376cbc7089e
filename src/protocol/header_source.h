#pragma once
// What the page header needs of the export form: the period, the check
// boxes it looks at and the object and client records positioned by the
// run. The two continuation flags are run state the page frame holds. The
// run implements it; tests fill a plain struct.
#include "values/date.h"
#include "values/variant.h"

namespace zelsap {

// The period option of the form.
enum class PeriodOption {
    Standard,        // OptZliStandard: the objects' own status month
    MonthSelection,   // optZliMonAusw: one chosen month
    PeriodRange  // optZliPeriodeAusw: a from/to period
};

// Fields of the object record (OO_Data) the header prints. Null marks a
// missing value; the invoice-address block tests four of them for Null.
struct ObjectHeaderData {
    Variant ObjAnschrift = Variant::null();
    Variant ObjOrt = Variant::null();
    Variant ObjPlz = Variant::null();
    Variant ObjUID = Variant::null();
    Variant Objrename = Variant::null();
    Variant Objrestr = Variant::null();
    Variant ObjRepost = Variant::null();
    Variant Objreort = Variant::null();
};

// Fields of the client record (MA_Data) the header prints.
struct ClientHeaderData {
    Variant MandName = Variant::null();
    Variant MandName2 = Variant::null();
    Variant MandName3 = Variant::null();
    Variant MandAnschrift = Variant::null();
    Variant MandNation = Variant::null();
    Variant MandPlz = Variant::null();
    Variant MandOrt = Variant::null();
};

class ProtocolHeaderSource {
public:
    virtual ~ProtocolHeaderSource() = default;

    virtual PeriodOption periodOption() const = 0;
    virtual Date periodeVon() const = 0;   // PeriodeVon of the run
    virtual Date periodeBis() const = 0;   // PeriodeBis of the run
    // chkZLalsRE: print as invoice duplicate with the invoice-address block.
    virtual bool invoiceDuplicate() const = 0;
    // 1 when chkBSSTSeperat was ticked at the start of the run, else 0.
    virtual int bsstMode() const = 0;
    // The records of the object being printed and of the client.
    virtual ObjectHeaderData object() const = 0;
    virtual ClientHeaderData client() const = 0;
    // A trial run writes nothing into the client database; every page says
    // so in its title line.
    virtual bool trialRun() const = 0;
};

// A plain implementation: the values are public fields.
struct PlainHeaderSource : ProtocolHeaderSource {
    PeriodOption option = PeriodOption::Standard;
    Date from;
    Date to;
    bool duplicate = false;
    int bsst = 0;
    ObjectHeaderData objectData;
    ClientHeaderData clientData;
    bool probe = false;

    PeriodOption periodOption() const override { return option; }
    Date periodeVon() const override { return from; }
    Date periodeBis() const override { return to; }
    bool invoiceDuplicate() const override { return duplicate; }
    int bsstMode() const override { return bsst; }
    ObjectHeaderData object() const override { return objectData; }
    ClientHeaderData client() const override { return clientData; }
    bool trialRun() const override { return probe; }
};

} // namespace zelsap
