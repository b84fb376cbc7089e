/*
 * Computes the second amount shown beside a protocol amount. Each step runs through a Procedure,
 * so a step that throws is reported under "in mdlEuroAusw" and the next step still runs. EuroJahr
 * and the rate are read before the switch is checked, so EuroJahr is filled even when nothing is
 * shown.
 */
#include "common/euro_ausweis.h"

#include "values/format.h"

namespace zelsap {
namespace {

const Currency FixedRate = Currency::fromRaw(137603); // 13.7603 schilling per euro

} // namespace

void EuroSelection::EuroAusweis(const ClientEuroData& client, Currency amount)
{
    Procedure procedure(reporter_, "in mdlEuroAusw");
    EuroText.clear();
    procedure.step([&] {
        if (EuroJahr == 0)
            EuroJahr = static_cast<std::int16_t>(client.MandMonStatusDatum.asDate().year());
    });
    Currency rate;
    procedure.step([&] {
        if (!client.MandEurKurs.isNull())
            rate = client.MandEurKurs.asCurrency();
    });
    if (!EuroAusweisen)
        return;
    // This check runs on every call, so the message appears each time the rate is zero.
    if (rate.isZero()) {
        messages_.show("Gemäß Mandantenstamm soll ein Euro-2fach-Ausweis erfolgen.\n"
                       "Der Euro-Kurs in Mandantenstamm ist jedoch Null.\n"
                       "Es wird der Euro-Kurs 13,7603 verwendet!",
                       MsgButtons::OK, MsgIcon::None, "");
        rate = FixedRate;
    }
    // Before 2002 the amount is schilling and is divided: 1000 / 13.7603 gives about 72.67 EUR.
    // From 2002 it is euro and is multiplied: 100 * 13.7603 gives 1376.03 ATS.
    if (EuroJahr < 2002) {
        procedure.step([&] {
            EuroBetrag = Currency::fromDouble(amount.toDouble() / rate.toDouble());
            EuroText = "(=EUR " + Format(EuroBetrag, "#,##0.00") + ")";
        });
    } else {
        procedure.step([&] {
            AtsBetrag = amount * rate;
            EuroText = "(=ATS " + Format(AtsBetrag, "#,##0.00") + ")";
        });
    }
}

} // namespace zelsap
