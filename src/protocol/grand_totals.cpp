#include "protocol/grand_totals.h"

#include "common/error_reporter.h"
#include "protocol/content_text.h"

#include <optional>

namespace zelsap {

using inhalt::mm;

void GrandTotals::GesamtSelect()
{
    if (!ctx_.PrintGrandTotals() || ctx_.state().ObjZaehler < 2)
        return;
    const auto& lines = ctx_.state().summen.gesamtPosten;
    if (lines.empty())
        return;
    Procedure p(ctx_.errors(), inhalt::errorLocation(ctx_, "dll", "GesamtSelect"));
    p.step([&] { GesamtSummenUeberschr(); });
    item_.reset();
    std::optional<std::int32_t> postenNr;
    // Named copies, not structured bindings: the lambdas below capture them.
    for (const auto& eintrag : lines) {
        const auto& zeile = eintrag.second;
        const auto nr = eintrag.first.first;
        const auto satz = eintrag.first.second;
        if (zeile.netto.isZero() && zeile.mwst.isZero())
            continue;
        if (postenNr != nr) {
            if (postenNr)
                p.step([&] { PrintItemTotals(); });
            item_.reset();
            postenNr = nr;
        }
        p.step([&] {
            item_.countLine();
            GesamtZeile(zeile, satz);
        });
    }
    p.step([&] { PrintItemTotals(); });
    p.step([&] { AlleObjekteZeile(); });
}

void GrandTotals::GesamtSummenUeberschr()
{
    PagesHeading(frame_, "G E S A M T - S U M M E N", "(alle gedruckten Objekte):");
    ProtocolTotals& summen = ctx_.state().summen;
    summen.objNetto = Currency();
    summen.objMwst = Currency();
    summen.objBrutto = Currency();
}

void GrandTotals::GesamtZeile(const TotalItem& zeile, Currency satz)
{
    frame_.SeitenwechselPruefen();
    frame_.DruckText(inhalt::trimmed(zeile.postenText), mm(15), "GL");
    printAmountColumns(frame_, zeile.netto, satz, zeile.mwst, zeile.brutto);
    frame_.DruckText("", mm(155));

    ProtocolTotals& summen = ctx_.state().summen;
    summen.objNetto += zeile.netto;
    summen.objMwst += zeile.mwst;
    summen.objBrutto += zeile.brutto;
    item_.add(zeile.netto, zeile.mwst, zeile.brutto);
}

// An item with more than one rate gets its total.
void GrandTotals::PrintItemTotals()
{
    if (item_.lines < 2)
        return;
    item_.gemerktesY = frame_.surface().currentY();
    PoSummenZeile(frame_, item_);
}

void GrandTotals::AlleObjekteZeile()
{
    const ProtocolTotals& summen = ctx_.state().summen;
    PrintTotalAmounts(frame_, "Alle Objekte gesamt:", summen, {});
    frame_.FettAus();
}

} // namespace zelsap
