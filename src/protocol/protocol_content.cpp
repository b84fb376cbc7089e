/*
 * Owns the printers of the protocol's content and forwards a run's three content procedures to
 * them.
 */
#include "protocol/protocol_content.h"

#include "protocol/charge_line.h"
#include "protocol/grand_totals.h"
#include "protocol/object_totals.h"
#include "protocol/totals_lines.h"
#include "protocol/unit_block.h"

namespace zelsap {

// Members are built in declaration order, which builds item_ and lines_ before the parts that take
// references to them.
ProtocolContent::ProtocolContent(RunContext& ctx, PageFrame& frame)
    : item_(std::make_unique<ItemTotals>()),
      lines_(std::make_unique<ChargeLinePrinter>(ctx, frame)),
      unit_(std::make_unique<UnitBlock>(ctx, frame, *lines_)),
      object_(std::make_unique<ObjectTotals>(ctx, frame, *item_)),
      total_(std::make_unique<GrandTotals>(ctx, frame, *item_))
{
}

ProtocolContent::~ProtocolContent() = default;

void ProtocolContent::BeZinslistendruck() { unit_->BeZinslistendruck(); }

void ProtocolContent::ObjektSummenBildenAlleBe() { object_->ObjektSummenBildenAlleBe(); }

void ProtocolContent::GesamtSelect() { total_->GesamtSelect(); }

} // namespace zelsap
