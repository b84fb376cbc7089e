#include "import/jet_date.h"

#include <cmath>
#include <cstdio>

namespace zelsap {

namespace {
constexpr double FirstDay = -657434;   // 1.1.100
constexpr double AfterLastDay = 2958466; // 1.1.10000
constexpr int SecondsPerDay = 86400;
} // namespace

std::optional<JetDateParts> jetDateParts(double raw)
{
    if (!std::isfinite(raw) || raw <= FirstDay - 1 || raw >= AfterLastDay)
        return std::nullopt;
    const double days = std::trunc(raw);
    // Access keeps whole seconds; the stored fraction is that second's
    // nearest binary value.
    long seconds = std::lround(std::fabs(raw - days) * SecondsPerDay);
    long serial = static_cast<long>(days);
    if (seconds == SecondsPerDay) {
        seconds = 0;
        ++serial; // midnight of the next calendar day, on either side of 1899
    }
    if (serial < FirstDay || serial >= AfterLastDay)
        return std::nullopt;
    return JetDateParts{Date::fromSerial(static_cast<std::int32_t>(serial)), static_cast<int>(seconds)};
}

std::string isoText(const JetDateParts& parts)
{
    std::string text = parts.date.toIso();
    if (parts.seconds != 0) {
        char time[40];
        std::snprintf(time, sizeof time, " %02d:%02d:%02d", parts.seconds / 3600, parts.seconds / 60 % 60,
                      parts.seconds % 60);
        text += time;
    }
    return text;
}

} // namespace zelsap
