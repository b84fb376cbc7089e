#pragma once
// Module allgDatumchk: the last day of a date's month; every "to" date of a
// period is formed with it.
#include "values/date.h"

namespace zelsap {

// The last day of the month of `datum`. A zero date is first replaced by
// `heute`, in the caller's variable too.
Date LetzterMonatsTag(Date& datum, Date heute);
// As above with today's date.
Date LetzterMonatsTag(Date& datum);

} // namespace zelsap
