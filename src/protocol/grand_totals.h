#pragma once
// The totals over the objects of the run after the last object: one line
// per charge item and VAT rate, item totals where an item has more than one
// rate, and the total over all objects. The lines are the sums of the
// object-total lines the run printed, so that they agree with them in
// every period mode, whatever the charges' dates and stored rates.
#include "values/currency.h"
#include "protocol/page_frame.h"
#include "protocol/run_context.h"
#include "protocol/totals_lines.h"

namespace zelsap {

class GrandTotals {
public:
    GrandTotals(RunContext& ctx, PageFrame& frame, ItemTotals& item)
        : ctx_(ctx), frame_(frame), item_(item) {}

    void GesamtSelect();

private:
    void GesamtSummenUeberschr();
    void GesamtZeile(const TotalItem& line, Currency satz);
    void PrintItemTotals();
    void AlleObjekteZeile();

    RunContext& ctx_;
    PageFrame& frame_;
    ItemTotals& item_;
};

} // namespace zelsap
