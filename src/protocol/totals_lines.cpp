/*
 * Prints the sum lines that object totals and grand totals share. ItemTotals gathers an item's
 * sums line by line, and PoSummenZeile then prints them at the remembered Y. Amount columns are
 * right-aligned to fixed millimetre edges, and "GL" keeps them on one line. While output is
 * suppressed, every cursor move here is skipped, so only the frame's print primitives run.
 */
#include "protocol/totals_lines.h"

#include "values/format.h"
#include "values/runtime_error.h"
#include "protocol/content_text.h"

#include <limits>

namespace zelsap {

using content::mm;

void ItemTotals::countLine()
{
    // Checked before counting: at 32767 the counter would wrap to negative, so the overflow error
    // is raised and lines stays at its maximum.
    if (lines == std::numeric_limits<std::int16_t>::max())
        throwOverflow();
    ++lines;
}

void ItemTotals::add(Currency lineNet, Currency lineVat, Currency lineGross)
{
    net += lineNet;
    vat += lineVat;
    gross += lineGross;
}

std::string rateField(Currency satz)
{
    // "#00" gives at least two digits (7 becomes "07", 20 stays "20"), then set in a field two
    // characters wide.
    return content::onCharWidth(Format(satz, "#00"), 2);
}

void printAmountColumns(PageFrame& frame, Currency net, Currency satz, Currency vat, Currency gross)
{
    // Each amount ends at the given millimetre, so "#,##0.00" values of different length line up
    // on their right edge.
    frame.DruckTextRight(Format(net, "#,##0.00"), mm(72), "GL");
    frame.DruckTextRight(rateField(satz), mm(106), "GL");
    frame.DruckTextRight(Format(vat, "#,##0.00"), mm(98), "GL");
    frame.DruckTextRight(Format(gross, "#,##0.00"), mm(132), "GL");
}

void PrintTotalAmounts(PageFrame& frame, const std::string& text, const ProtocolTotals& totals,
                           const std::string& grossMode)
{
    frame.TrennlinieBetraege();
    frame.FettAn();
    frame.DruckText(text, mm(15), "GL");
    frame.DruckTextRight(Format(totals.objNet, "#,##0.00"), mm(72), "GL");
    frame.DruckTextRight(Format(totals.objVat, "#,##0.00"), mm(98), "GL");
    // The caller chooses whether the gross amount closes the line or leaves it open for more text.
    frame.DruckTextRight(Format(totals.objGross, "#,##0.00"), mm(132), grossMode);
}

void PoSummenZeile(PageFrame& frame, const ItemTotals& item)
{
    PrintSurface& s = frame.surface();
    const bool suppressed = frame.state().gPrintSuppressed;
    // A suppressed run must move nothing, so the jump back to the item's start is skipped.
    if (!suppressed)
        s.setCurrentY(item.rememberedY);
    frame.TrennlinieMitte();
    frame.DruckTextRight(Format(item.net, "#,##0.00"), mm(72), "GL");
    frame.DruckTextRight(Format(item.vat, "#,##0.00"), mm(98), "GL");
    frame.DruckTextRight(Format(item.gross, "#,##0.00"), mm(132));
    // One millimetre of space below the sum line, again only when output is real.
    if (!suppressed)
        s.setCurrentY(s.currentY() + 1);
}

void PagesHeading(PageFrame& frame, const std::string& title, const std::string& extra)
{
    PrintSurface& s = frame.surface();
    if (!frame.state().gPrintSuppressed)
        s.setCurrentY((frame.state().gPagesLimit + mm(1)).toDouble());
    frame.SeitenwechselPruefen();
    frame.DruckText("");
    frame.TrennlinieBetraege();
    frame.FettAn();
    frame.DruckText(title, mm(15), "GL");
    frame.FettAus();
    // The note starts 3 mm right of wherever the bold title ended.
    frame.DruckText(extra, Currency::fromDouble(s.currentX()) + mm(3));
    frame.TrennlinieBetraege();
}

} // namespace zelsap
