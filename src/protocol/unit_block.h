#pragma once
// The block of one rental unit in the protocol: rule, unit line with tenant
// number and name, the unit's address where it differs from the object's,
// the dispatch address on request, a rule, then the unit's charge lines.
#include "protocol/charge_line.h"
#include "protocol/page_frame.h"
#include "protocol/run_context.h"

#include <string>

namespace zelsap {

class UnitBlock {
public:
    UnitBlock(RunContext& ctx, PageFrame& frame, ChargeLinePrinter& lines)
        : ctx_(ctx), frame_(frame), lines_(lines) {}

    // Counts the unit, prints its header lines, gathers its charges and
    // prints them line by line.
    void BeZinslistendruck();

    static std::string shippingSql(const std::string& objNrText, const std::string& beNrText,
                                  const std::string& bnNrText);

private:
    void pageForUnit();
    void unitLine();
    void unitAddress();
    void shippingAddress();
    void chargeLines();

    RunContext& ctx_;
    PageFrame& frame_;
    ChargeLinePrinter& lines_;
};

} // namespace zelsap
