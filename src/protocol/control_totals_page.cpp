/*
 * Prints the control-totals page: a heading, a column-head row, one row per wage code and flag,
 * and a bold total between separator lines.
 */
#include "protocol/control_totals_page.h"

#include "values/format.h"
#include "protocol/content_text.h"
#include "protocol/totals_lines.h"

namespace zelsap {

using content::mm;

namespace {

// Column heads, rows and the total all go through this helper, so they line up; it checks for a
// page break before each line.
void line(PageFrame& frame, const std::string& wageCode, const std::string& flag, const std::string& records,
           const std::string& sum)
{
    frame.SeitenwechselPruefen();
    frame.DruckText(wageCode, mm(15), "GL");
    frame.DruckText(flag, mm(40), "GL");
    frame.DruckTextRight(records, mm(98), "GL");
    frame.DruckTextRight(sum, mm(132));
}

} // namespace

void controlTotalsPage(PageFrame& frame, const ControlTotals& totals)
{
    PagesHeading(frame, "Kontrollsummen", "(SAP-Datei, je Lohnart und aktiv/passiv):");
    line(frame, "Lohnart", "aktiv/passiv", "Sätze", "Summe");
    frame.TrennlinieBetraege();
    for (const ControlTotal& k : totals.lines())
        line(frame, k.lohncode, k.active ? "aktiv" : "passiv", std::to_string(k.records), Format(k.sum, "#,##0.00"));
    frame.TrennlinieBetraege();
    frame.FettAn();
    line(frame, "Gesamt:", "", std::to_string(totals.records()), Format(totals.sum(), "#,##0.00"));
    frame.FettAus();
}

} // namespace zelsap
