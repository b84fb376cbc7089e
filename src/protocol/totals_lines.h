#pragma once
// What the object totals and the grand totals share: the sums of the item
// being printed, the amount columns of a total line and the item-sum line.
#include "values/currency.h"
#include "protocol/page_frame.h"
#include "protocol/run_context.h"

#include <cstdint>
#include <string>

namespace zelsap {

// The sums of one charge item over its lines (form state of the totals).
struct ItemTotals {
    Currency net;
    Currency vat;
    Currency gross;
    Currency keySum;  // key totals of the item's lines that show a key
    std::int16_t lines = 0;   // printed lines of the item
    double rememberedY = 0;     // where the item total's line starts

    void reset() { *this = ItemTotals{}; }
    // One more printed line; 16 bit as the form counts it (error 6 past it).
    void countLine();
    void add(Currency lineNet, Currency lineVat, Currency lineGross);
};

// The VAT rate as the totals print it: "#00" in a field of two characters.
std::string rateField(Currency satz);

// Net to 72, rate field to 106, VAT to 98, gross to 132, all staying on the line.
void printAmountColumns(PageFrame& frame, Currency net, Currency satz, Currency vat, Currency gross);

// The start of a bold total line under the amounts rule: the text at 15 mm,
// net to 72, VAT to 98 and gross to 132; `grossMode` "GL" keeps the line
// open for what follows, empty ends it. Bold stays on for the caller.
void PrintTotalAmounts(PageFrame& frame, const std::string& text, const ProtocolTotals& totals,
                           const std::string& grossMode);

// The heading of a page of its own: a new page (unless output is
// suppressed), then between two amounts rules the bold title at 15 mm and
// the note 3 mm after it.
void PagesHeading(PageFrame& frame, const std::string& title, const std::string& extra);

// The item's three sums at the saved position, under a rule from 52 to 132.
void PoSummenZeile(PageFrame& frame, const ItemTotals& item);

} // namespace zelsap
