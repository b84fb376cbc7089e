#include "protocol/control_totals_page.h"

#include "values/format.h"
#include "protocol/content_text.h"
#include "protocol/totals_lines.h"

namespace zelsap {

using inhalt::mm;

namespace {

void zeile(PageFrame& frame, const std::string& lohnart, const std::string& flag, const std::string& saetze,
           const std::string& summe)
{
    frame.SeitenwechselPruefen();
    frame.DruckText(lohnart, mm(15), "GL");
    frame.DruckText(flag, mm(40), "GL");
    frame.DruckTextRight(saetze, mm(98), "GL");
    frame.DruckTextRight(summe, mm(132));
}

} // namespace

void controlTotalsPage(PageFrame& frame, const ControlTotals& summen)
{
    PagesHeading(frame, "Kontrollsummen", "(SAP-Datei, je Lohnart und aktiv/passiv):");
    zeile(frame, "Lohnart", "aktiv/passiv", "Sätze", "Summe");
    frame.TrennlinieBetraege();
    for (const ControlTotal& k : summen.lines())
        zeile(frame, k.lohncode, k.aktiv ? "aktiv" : "passiv", std::to_string(k.saetze), Format(k.summe, "#,##0.00"));
    frame.TrennlinieBetraege();
    frame.FettAn();
    zeile(frame, "Gesamt:", "", std::to_string(summen.saetze()), Format(summen.summe(), "#,##0.00"));
    frame.FettAus();
}

} // namespace zelsap
