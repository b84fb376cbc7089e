#include "common/euro_ausweis.h"

#include "values/format.h"

namespace zelsap {
namespace {

const Currency FixedRate = Currency::fromRaw(137603); // 13.7603 schilling per euro

} // namespace

void EuroSelection::EuroAusweis(const ClientEuroData& mandant, Currency betrag)
{
    Procedure procedure(reporter_, "in mdlEuroAusw");
    EuroText.clear();
    procedure.step([&] {
        if (EuroJahr == 0)
            EuroJahr = static_cast<std::int16_t>(mandant.MandMonStatusDatum.asDate().year());
    });
    Currency kurs;
    procedure.step([&] {
        if (!mandant.MandEurKurs.isNull())
            kurs = mandant.MandEurKurs.asCurrency();
    });
    if (!EuroAusweisen)
        return;
    if (kurs.isZero()) {
        messages_.show("Gemäß Mandantenstamm soll ein Euro-2fach-Ausweis erfolgen.\n"
                       "Der Euro-Kurs in Mandantenstamm ist jedoch Null.\n"
                       "Es wird der Euro-Kurs 13,7603 verwendet!",
                       MsgButtons::OK, MsgIcon::None, "");
        kurs = FixedRate;
    }
    if (EuroJahr < 2002) {
        procedure.step([&] {
            EuroBetrag = Currency::fromDouble(betrag.toDouble() / kurs.toDouble());
            EuroText = "(=EUR " + Format(EuroBetrag, "#,##0.00") + ")";
        });
    } else {
        procedure.step([&] {
            AtsBetrag = betrag * kurs;
            EuroText = "(=ATS " + Format(AtsBetrag, "#,##0.00") + ")";
        });
    }
}

} // namespace zelsap
