#pragma once
// The SAP records of a unit: once the unit's charges are gathered, one
// record per work-table line, with the line's total, in the lines' order.
// A line gets a record when the unit's keys are present, its current tenant
// has a personnel number and the item has a wage code; a line whose fields
// would break the record, or whose charges could not all be priced, is left
// out with a report. The protocol's "exportiert" column asks recordWritten().
#include "values/currency.h"
#include "values/date.h"
#include "common/error_reporter.h"
#include "data/data_source.h"
#include "data/recordset.h"
#include "export/sap_file.h"
#include "payroll/control_totals.h"
#include "protocol/run_context.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace zelsap {

// The keys of the unit being exported, from the unit row.
struct UnitKey {
    Variant beObjNr;      // BeObjNr
    Variant bnBeNr;       // BnBeNr
    Variant currentBnNr;  // BeAktuellBnNr: the unit's current tenant
};

class SapExport {
public:
    struct Balance {
        std::int64_t records = 0;
        Currency sum; // of the amounts as written (whole cents)
        std::int64_t omitted = 0; // records left out for an error, each reported
        ControlTotals controlTotals; // of the records as written
        std::set<Date> keyDates;      // the status dates the records carry
    };

    SapExport(SapFile& file, DataSource& BN_Data, DataSource& PO_Data, ErrorReporter& errors);

    // Forgets the looked-up tenants and items and the counts of a former run.
    void beginRun();

    // The export columns of the item for the unit.
    ExportColumnsValues columns(const UnitKey& unit, std::int32_t poNr);

    // Writes the records of the unit's work-table lines. Errors are reported
    // under the location `location` gives at that moment; a failing line writes
    // nothing and the next line goes on. The lines of the items in
    // `notValued` (a charge of theirs could not be priced) get no record.
    // The work table is left on its first line.
    void writeUnit(Recordset& zli, const UnitKey& unit, Date statusDate,
                          const std::function<std::string()>& location, const std::set<std::int32_t>& notValued = {});

    // Whether the unit's work-table line of the item and VAT percentage is
    // in the SAP file (asked after writeUnit for that unit).
    bool recordWritten(const UnitKey& unit, std::int32_t poNr, const Variant& mwstProzent) const;

    const Balance& balance() const { return balance_; }

private:
    struct Tenant {
        Variant persnr = Variant::null();
        Variant aktpas = Variant::null();
    };
    const Tenant& tenant(const UnitKey& unit);
    const Variant& lohncode(std::int32_t poNr);
    void writeLine(Recordset& zli, const UnitKey& unit, Date statusDate,
                        const std::set<std::int32_t>& notValued);

    SapFile& file_;
    DataSource& BN_Data_;
    DataSource& PO_Data_;
    ErrorReporter& errors_;
    std::string tenantKey_;
    Tenant tenant_;
    std::map<std::int32_t, Variant> wageCodes_;
    Balance balance_;
    // The lines of the last unit written whose record is in the file.
    std::string writtenUnit_;
    std::set<std::pair<std::int32_t, std::string>> written_;
};

// Unit keys present: both non-null and not the empty text.
bool UnitKeyPresent(const UnitKey& unit);

} // namespace zelsap
