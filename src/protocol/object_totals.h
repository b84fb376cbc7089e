#pragma once
// The totals of one object after its units: one line per charge item and
// VAT rate over all units, with the item's apportionment key and the key
// total that applies to the line, item totals and the object total.
#include "values/currency.h"
#include "data/recordset.h"
#include "protocol/page_frame.h"
#include "protocol/run_context.h"
#include "protocol/totals_lines.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace zelsap {

class ObjectTotals {
public:
    ObjectTotals(RunContext& ctx, PageFrame& frame, ItemTotals& item)
        : ctx_(ctx), frame_(frame), item_(item) {}

    void ObjektSummenBildenAlleBe();

    // The statements, assembled as the system writes them.
    static std::string itemKeySql(const std::string& objNrText, std::int32_t objPoNr, Date keyDate);
    static std::string keyTotalsSql(const std::string& objNrText, std::int32_t keyPos, Date keyDate);
    static std::string usableAreasSql(const std::string& objNrText, std::int32_t nflKeyNo, Date keyDate);
    static std::string unitCountSql(const std::string& objNrText);

private:
    // The values of the work-table line being printed.
    struct Satz {
        std::int32_t objPoNr = 0;
        Variant postenText = Variant::null();
        Currency poMwstProz;
        Currency net;
        Currency vat;
        Currency percent;
    };

    void processRecord(const Recordset& zli, Satz& satz, bool& first, std::int32_t& rememberedPostenNr);
    static void readRecord(const Recordset& zli, Satz& satz);
    void searchItemKey(std::int32_t objPoNr);
    void ObjSummenUeberschr();
    void NflObjSummeBilden();
    void ObjPoSchlSummeBildenAlleBe();
    void ObjSummenZeileAusgebenAlleBe(const Satz& satz);
    void ObjPoSummenZeile();
    void ObjGesamtZeile();
    std::string location(const char* procedure) const;

    RunContext& ctx_;
    PageFrame& frame_;
    ItemTotals& item_;

    std::int32_t keyPos_ = 0;
    std::int32_t keyNo_ = 0;
    std::array<Currency, 3> classTotals_{}; // key sums of the tenants at 0 %, 10 %, 20 %
    // The key sums of the object being totalled, by the text that asked for
    // them: most items of an object share a key position, and each line
    // asked for the same sums again (a grouped join over the object's units).
    std::map<std::string, std::array<Currency, 3>> keyTotalsBySql_;
    Currency keySum_;
    Currency applicableSum_;
    Currency nflSum_;
};

} // namespace zelsap
