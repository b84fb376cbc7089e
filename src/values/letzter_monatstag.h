#pragma once
// Module allgDatumchk: the last day of a date's month; every "to" date of a
// period is formed with it.
#include "values/date.h"

namespace zelsap {

// The last day of the month of `date`. A zero date is first replaced by
// `today`, in the caller's variable too.
Date LetzterMonatsTag(Date& date, Date today);
// As above with today's date.
Date LetzterMonatsTag(Date& date);

} // namespace zelsap
