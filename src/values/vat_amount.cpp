#include "values/vat_amount.h"

namespace zelsap {

Currency vatOnCent(Currency amount, Currency percent)
{
    // raw * raw is in 1e-8 units; / 100 for the percent gives 1e-10 units,
    // so one cent (1e-2) is 1e8 of them.
    __extension__ using Wide = __int128;
    const Wide product = static_cast<Wide>(amount.raw()) * percent.raw();
    const Wide centUnit = 100000000;
    const Wide value = product < 0 ? -product : product;
    Wide cents = (value + centUnit / 2) / centUnit;
    if (product < 0)
        cents = -cents;
    return Currency::fromRaw(static_cast<std::int64_t>(cents * 100));
}

} // namespace zelsap
