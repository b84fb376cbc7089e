/*
 * Prints the grand totals after the last object from the run's totalItem table, which the object
 * totals fill per item number and rate. The heading zeroes the object sums of the shared totals.
 * Every printed line adds back into those sums and into the shared item accumulator, and a change
 * of item number prints the item total before the next item starts. The closing line prints the
 * rebuilt sums as the total over all objects.
 */
#include "protocol/grand_totals.h"

#include "common/error_reporter.h"
#include "protocol/content_text.h"

#include <optional>

namespace zelsap {

using content::mm;

void GrandTotals::GesamtSelect()
{
    // Runs only with the grand-totals option and at least two counted objects.
    if (!ctx_.PrintGrandTotals() || ctx_.state().ObjZaehler < 2)
        return;
    const auto& lines = ctx_.state().totals.totalItem;
    if (lines.empty())
        return;
    Procedure p(ctx_.errors(), content::errorLocation(ctx_, "dll", "GesamtSelect"));
    p.step([&] { GesamtSummenUeberschr(); });
    item_.reset();
    std::optional<std::int32_t> postenNr;
    // Named copies, not structured bindings: the lambdas below capture them.
    for (const auto& entry : lines) {
        const auto& line = entry.second;
        const auto no = entry.first.first;
        const auto satz = entry.first.second;
        // Lines with neither net nor VAT are not printed and not counted, so they never bring an
        // item to the two lines its total needs.
        if (line.net.isZero() && line.vat.isZero())
            continue;
        // postenNr starts empty, so the first line sets it without printing an item total.
        if (postenNr != no) {
            if (postenNr)
                p.step([&] { PrintItemTotals(); });
            item_.reset();
            postenNr = no;
        }
        p.step([&] {
            item_.countLine();
            GesamtZeile(line, satz);
        });
    }
    p.step([&] { PrintItemTotals(); });
    p.step([&] { AlleObjekteZeile(); });
}

void GrandTotals::GesamtSummenUeberschr()
{
    PagesHeading(frame_, "G E S A M T - S U M M E N", "(alle gedruckten Objekte):");
    ProtocolTotals& totals = ctx_.state().totals;
    totals.objNet = Currency();
    totals.objVat = Currency();
    totals.objGross = Currency();
}

void GrandTotals::GesamtZeile(const TotalItem& line, Currency satz)
{
    frame_.SeitenwechselPruefen();
    frame_.DruckText(content::trimmed(line.postenText), mm(15), "GL");
    printAmountColumns(frame_, line.net, satz, line.vat, line.gross);
    frame_.DruckText("", mm(155));

    ProtocolTotals& totals = ctx_.state().totals;
    totals.objNet += line.net;
    totals.objVat += line.vat;
    totals.objGross += line.gross;
    item_.add(line.net, line.vat, line.gross);
}

// An item with more than one rate gets its total.
void GrandTotals::PrintItemTotals()
{
    if (item_.lines < 2)
        return;
    item_.rememberedY = frame_.surface().currentY();
    PoSummenZeile(frame_, item_);
}

void GrandTotals::AlleObjekteZeile()
{
    const ProtocolTotals& totals = ctx_.state().totals;
    PrintTotalAmounts(frame_, "Alle Objekte gesamt:", totals, {});
    frame_.FettAus();
}

} // namespace zelsap
