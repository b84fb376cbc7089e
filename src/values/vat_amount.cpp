#include "values/vat_amount.h"

namespace zelsap {

Currency vatOnCent(Currency betrag, Currency percent)
{
    // raw * raw is in 1e-8 units; / 100 for the percent gives 1e-10 units,
    // so one cent (1e-2) is 1e8 of them.
    __extension__ using Wide = __int128;
    const Wide produkt = static_cast<Wide>(betrag.raw()) * percent.raw();
    const Wide centEinheit = 100000000;
    const Wide wert = produkt < 0 ? -produkt : produkt;
    Wide cents = (wert + centEinheit / 2) / centEinheit;
    if (produkt < 0)
        cents = -cents;
    return Currency::fromRaw(static_cast<std::int64_t>(cents * 100));
}

} // namespace zelsap
