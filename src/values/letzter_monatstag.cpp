/*
 * Forms the last day of a month by asking Date::serial for day 0 of the following month.
 */
#include "values/letzter_monatstag.h"

namespace zelsap {

Date LetzterMonatsTag(Date& date, Date today)
{
    if (date.isZero())
        date = today;
    return Date::serial(date.year(), date.month() + 1, 0);
}

Date LetzterMonatsTag(Date& date) { return LetzterMonatsTag(date, Date::today()); }

} // namespace zelsap
