#pragma once
// The printed content of the protocol: the unit block with its charge
// lines, the object totals and the grand totals. The export form holds one
// for a run and calls the three procedures at their places in the run.
#include "protocol/page_frame.h"
#include "protocol/run_context.h"

#include <memory>

namespace zelsap {

class ChargeLinePrinter;
class UnitBlock;
class ObjectTotals;
class GrandTotals;
struct ItemTotals;

class ProtocolContent {
public:
    ProtocolContent(RunContext& ctx, PageFrame& frame);
    ~ProtocolContent();
    ProtocolContent(const ProtocolContent&) = delete;
    ProtocolContent& operator=(const ProtocolContent&) = delete;

    // The block of the current unit: header lines, then its charge lines.
    void BeZinslistendruck();
    // The totals of the current object, after its units.
    void ObjektSummenBildenAlleBe();
    // The totals over the object range, after the last object.
    void GesamtSelect();

private:
    std::unique_ptr<ItemTotals> item_;
    std::unique_ptr<ChargeLinePrinter> lines_;
    std::unique_ptr<UnitBlock> unit_;
    std::unique_ptr<ObjectTotals> object_;
    std::unique_ptr<GrandTotals> total_;
};

} // namespace zelsap
