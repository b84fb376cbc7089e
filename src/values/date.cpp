/*
 * Maps serial day numbers to calendar dates through std::chrono, with 30.12.1899 as day 0. serial
 * normalises the month arithmetically and then adds the day as an offset, which lets addMonths
 * reach a month's last day as day 0 of the next. The other conversions report out-of-range results
 * as nullopt or overflow.
 */
#include "values/date.h"

#include "values/digits.h"
#include "values/runtime_error.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zelsap {
namespace {

namespace chr = std::chrono;

constexpr chr::sys_days Epoch = chr::sys_days{chr::year{1899} / chr::December / 30};

chr::year_month_day civil(std::int32_t serial) { return chr::year_month_day{Epoch + chr::days{serial}}; }

std::int32_t serialOf(const chr::year_month_day& ymd)
{
    return static_cast<std::int32_t>((chr::sys_days{ymd} - Epoch).count());
}

} // namespace

Date Date::serial(int y, int m, int d)
{
    // Normalise the month first, then let the day count run freely.
    const long long months = static_cast<long long>(y) * 12 + (static_cast<long long>(m) - 1);
    // Floor division keeps the month within 1..12 for negative counts. For example, year 2024 with
    // month 14 gives 24301 months: year 2025, month 2.
    const long long normYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const auto normMonth = static_cast<unsigned>(months - normYear * 12) + 1;
    if (normYear < 100 || normYear > 9999)
        throwOverflow();
    const chr::year_month_day first{chr::year{static_cast<int>(normYear)}, chr::month{normMonth}, chr::day{1}};
    // The day is an offset from the first, so day 0 is the last day of the previous month and day
    // 32 runs into the next; fromSerialNumber then checks the range.
    const auto date = fromSerialNumber(static_cast<double>(serialOf(first)) + d - 1);
    if (!date)
        throwOverflow();
    return *date;
}

std::optional<Date> Date::fromSerialNumber(double days)
{
    const double day = std::floor(days);
    // The negated comparison also sends NaN to nullopt.
    if (!(day >= -657434.0 && day <= 2958465.0))
        return std::nullopt;
    return Date(static_cast<std::int32_t>(day));
}

Date Date::today()
{
    // The local calendar date, as the clerk's clock shows it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The clock's local day, not UTC, decides the date.
    localtime_r(&now, &local);
    return serial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<Date> Date::fromIso(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const int y = digitsValue(text.data(), 4), m = digitsValue(text.data() + 5, 2), d = digitsValue(text.data() + 8, 2);
    if (y < 100 || m < 1 || d < 1)
        return std::nullopt;
    const chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
    // ok() rejects days past the month's end, such as 2023-02-29.
    if (!ymd.ok())
        return std::nullopt;
    return Date(serialOf(ymd));
}

int Date::year() const { return static_cast<int>(civil(serial_).year()); }
int Date::month() const { return static_cast<int>(static_cast<unsigned>(civil(serial_).month())); }
int Date::day() const { return static_cast<int>(static_cast<unsigned>(civil(serial_).day())); }

std::string Date::toIso() const
{
    const chr::year_month_day ymd = civil(serial_);
    std::string text;
    text.reserve(10);
    appendPadded(text, static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
    text += '-';
    appendPadded(text, static_cast<unsigned>(ymd.month()), 2);
    text += '-';
    appendPadded(text, static_cast<unsigned>(ymd.day()), 2);
    return text;
}

Date Date::addMonths(int months) const
{
    // For 31.01.2024 plus one month, the same-day date rolls to 2.3.2024, past the last day
    // 29.2.2024, so the last day is taken.
    const Date firstOfTarget = serial(year(), month() + months, 1);
    const Date lastOfTarget = serial(firstOfTarget.year(), firstOfTarget.month() + 1, 0);
    const Date sameDay = serial(firstOfTarget.year(), firstOfTarget.month(), day());
    return sameDay > lastOfTarget ? lastOfTarget : sameDay;
}

int monthsBetween(Date from, Date to)
{
    // Days are ignored: 31 January to 1 February counts 1.
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

std::int16_t coveredMonths(Date start, Date end)
{
    const int months = monthsBetween(start, end) + 1;
    if (months < INT16_MIN || months > INT16_MAX)
        throwOverflow();
    return static_cast<std::int16_t>(months);
}

} // namespace zelsap
