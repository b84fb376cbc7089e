#pragma once
// One charge line of a unit block: item, net amount and the export columns
// of the current work-table line. On the way it tells the run which of the
// client's charge rows disagree with the item's VAT code and adds the VAT
// of tenants without VAT statement to the object's total.
#include "values/currency.h"
#include "common/error_reporter.h"
#include "protocol/page_frame.h"
#include "protocol/run_context.h"

#include <string>

namespace zelsap {

class ChargeLinePrinter {
public:
    ChargeLinePrinter(RunContext& ctx, PageFrame& frame) : ctx_(ctx), frame_(frame) {}

    // Prints the current line of ZliRecordset.
    void BeVorschrZeilendruck();

private:
    struct Line;
    void exportColumns(Procedure& p, const Line& line);

    RunContext& ctx_;
    PageFrame& frame_;
};

} // namespace zelsap
