#include "values/letzter_monatstag.h"

namespace zelsap {

Date LetzterMonatsTag(Date& datum, Date heute)
{
    if (datum.isZero())
        datum = heute;
    return Date::serial(datum.year(), datum.month() + 1, 0);
}

Date LetzterMonatsTag(Date& datum) { return LetzterMonatsTag(datum, Date::today()); }

} // namespace zelsap
