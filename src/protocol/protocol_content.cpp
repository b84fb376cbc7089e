#include "protocol/protocol_content.h"

#include "protocol/charge_line.h"
#include "protocol/grand_totals.h"
#include "protocol/object_totals.h"
#include "protocol/totals_lines.h"
#include "protocol/unit_block.h"

namespace zelsap {

ProtocolContent::ProtocolContent(RunContext& ctx, PageFrame& frame)
    : posten_(std::make_unique<ItemTotals>()),
      zeilen_(std::make_unique<ChargeLinePrinter>(ctx, frame)),
      einheit_(std::make_unique<UnitBlock>(ctx, frame, *zeilen_)),
      objekt_(std::make_unique<ObjectTotals>(ctx, frame, *posten_)),
      gesamt_(std::make_unique<GrandTotals>(ctx, frame, *posten_))
{
}

ProtocolContent::~ProtocolContent() = default;

void ProtocolContent::BeZinslistendruck() { einheit_->BeZinslistendruck(); }

void ProtocolContent::ObjektSummenBildenAlleBe() { objekt_->ObjektSummenBildenAlleBe(); }

void ProtocolContent::GesamtSelect() { gesamt_->GesamtSelect(); }

} // namespace zelsap
