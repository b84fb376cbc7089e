#pragma once
// The totals over the object range after the last object: one line per
// charge item and VAT rate from the client's charges at the key date, item
// totals where an item has more than one rate, and the total over all objects.
#include "common/currency.h"
#include "protocol/page_frame.h"
#include "protocol/run_context.h"
#include "protocol/totals_lines.h"

#include <string>

namespace zelsap {

class GrandTotals {
public:
    GrandTotals(RunContext& ctx, PageFrame& frame, PostenSummenStand& posten)
        : ctx_(ctx), frame_(frame), posten_(posten) {}

    void GesamtSelect();

    // The statements, assembled as the system writes them.
    static std::string kreuztabelleSql(const std::string& vonObjNr, const std::string& bisObjNr, Date stichtag);
    static std::string mwstSql(const std::string& vonObjNr, const std::string& bisObjNr, Currency prozentsatz,
                               std::int32_t voPoNr, Currency satz, Date stichtag);

private:
    void GesamtSummenUeberschr();
    void GesamtZeile(const Variant& postenText, std::int32_t voPoNr, Currency netto, Currency satz);
    Currency GesamtPoMwstBilden(std::int32_t voPoNr, Currency satz);
    void AlleObjekteZeile();

    RunContext& ctx_;
    PageFrame& frame_;
    PostenSummenStand& posten_;
};

} // namespace zelsap
