#include "protocol/totals_lines.h"

#include "values/format.h"
#include "values/runtime_error.h"
#include "protocol/content_text.h"

#include <limits>

namespace zelsap {

using inhalt::mm;

void ItemTotals::countLine()
{
    if (lines == std::numeric_limits<std::int16_t>::max())
        throwOverflow();
    ++lines;
}

void ItemTotals::add(Currency zeilenNetto, Currency zeilenMwst, Currency zeilenBrutto)
{
    netto += zeilenNetto;
    mwst += zeilenMwst;
    brutto += zeilenBrutto;
}

std::string rateField(Currency satz)
{
    return inhalt::onCharWidth(Format(satz, "#00"), 2);
}

void printAmountColumns(PageFrame& frame, Currency netto, Currency satz, Currency mwst, Currency brutto)
{
    frame.DruckTextRight(Format(netto, "#,##0.00"), mm(72), "GL");
    frame.DruckTextRight(rateField(satz), mm(106), "GL");
    frame.DruckTextRight(Format(mwst, "#,##0.00"), mm(98), "GL");
    frame.DruckTextRight(Format(brutto, "#,##0.00"), mm(132), "GL");
}

void PrintTotalAmounts(PageFrame& frame, const std::string& text, const ProtocolTotals& summen,
                           const std::string& bruttoModus)
{
    frame.TrennlinieBetraege();
    frame.FettAn();
    frame.DruckText(text, mm(15), "GL");
    frame.DruckTextRight(Format(summen.objNetto, "#,##0.00"), mm(72), "GL");
    frame.DruckTextRight(Format(summen.objMwst, "#,##0.00"), mm(98), "GL");
    frame.DruckTextRight(Format(summen.objBrutto, "#,##0.00"), mm(132), bruttoModus);
}

void PoSummenZeile(PageFrame& frame, const ItemTotals& posten)
{
    PrintSurface& s = frame.surface();
    const bool unterdrueckt = frame.state().gDruckUnterdrueckt;
    if (!unterdrueckt)
        s.setCurrentY(posten.gemerktesY);
    frame.TrennlinieMitte();
    frame.DruckTextRight(Format(posten.netto, "#,##0.00"), mm(72), "GL");
    frame.DruckTextRight(Format(posten.mwst, "#,##0.00"), mm(98), "GL");
    frame.DruckTextRight(Format(posten.brutto, "#,##0.00"), mm(132));
    if (!unterdrueckt)
        s.setCurrentY(s.currentY() + 1);
}

void PagesHeading(PageFrame& frame, const std::string& titel, const std::string& zusatz)
{
    PrintSurface& s = frame.surface();
    if (!frame.state().gDruckUnterdrueckt)
        s.setCurrentY((frame.state().gSeitenLimit + mm(1)).toDouble());
    frame.SeitenwechselPruefen();
    frame.DruckText("");
    frame.TrennlinieBetraege();
    frame.FettAn();
    frame.DruckText(titel, mm(15), "GL");
    frame.FettAus();
    frame.DruckText(zusatz, Currency::fromDouble(s.currentX()) + mm(3));
    frame.TrennlinieBetraege();
}

} // namespace zelsap
