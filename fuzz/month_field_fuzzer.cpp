// The month field "MM.JJ": whatever is typed, a month comes back as the
// first day of a month of years 100..9999 (two-digit years in 1930..2029),
// and printed as the field shows it, it reads back as the same month.
#include "common/format.h"
#include "dialogs/month_field.h"
#include "fuzz_check.h"

using namespace zelsap;
using zelsap::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(fuzz::textOf(data, size));
    const bool empty = monthFieldEmpty(text);
    std::optional<Date> month;
    fuzz::returnsOrRaises({}, [&] { month = monthFieldDate(text); });
    if (!month)
        return 0;
    check(!empty, "a field counts as empty and as a month: " + text);
    check(month->day() == 1, "not the first of the month: " + text);
    check(month->year() >= 100 && month->year() <= 9999, "year out of range: " + text);
    const std::string longForm = Format(*month, "mm.yyyy");
    check(monthFieldDate(longForm) == month, "mm.yyyy does not read back: " + text + " -> " + longForm);
    if (month->year() >= 1930 && month->year() <= 2029)
        check(monthFieldDate(Format(*month, "mm.yy")) == month, "mm.yy does not read back: " + text);
    return 0;
}
