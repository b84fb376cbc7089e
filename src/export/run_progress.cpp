/*
 * Turns a RunProgress snapshot and the time elapsed into the German progress line: counts with
 * thousands grouping, the elapsed time, and an estimate of the time left, scaled from the share
 * done.
 */
#include "export/run_progress.h"

#include "values/format.h"

namespace zelsap {
namespace {

// Before this share of the run is done the rest cannot be told.
constexpr double EstimableFrom = 0.01;

std::string number(std::int32_t n) { return Format(static_cast<long long>(n), "#,##0"); }

} // namespace

std::string durationText(std::chrono::seconds s)
{
    const long long seconds = s.count();
    const long long hours = seconds / 3600;
    // Minutes are zero-padded only when hours are shown: 200 s gives "3:20" and 3725 s gives
    // "1:02:05".
    const std::string minutes = hours > 0 ? Format(seconds / 60 % 60, "00") : std::to_string(seconds / 60);
    return (hours > 0 ? std::to_string(hours) + ":" : std::string()) + minutes + ":"
        + Format(seconds % 60, "00");
}

std::string objectsDoneText(const RunProgress& stand)
{
    return "Objekte " + number(stand.objectsDone) + "/" + number(stand.objects);
}

std::string timeLeftText(const RunProgress& stand, std::chrono::steady_clock::duration elapsed)
{
    // Below 1 % the estimate would swing too far, and at 1 nothing is left, so both give no text.
    if (stand.share < EstimableFrom || stand.share >= 1)
        return {};
    // The time left is elapsed × (1 − share) / share, rounded up. For example, 50 s at share 0.2
    // gives 200 s, shown as "noch etwa 3:20".
    const auto rest = std::chrono::duration<double>(elapsed) * ((1 - stand.share) / stand.share);
    return "noch etwa " + durationText(std::chrono::ceil<std::chrono::seconds>(rest));
}

std::string runProgressText(const RunProgress& stand, std::chrono::steady_clock::duration elapsed)
{
    std::string text = objectsDoneText(stand) + ", Einheiten " + number(stand.units) + ", Seiten "
        + number(stand.pages) + ", "
        + durationText(std::chrono::duration_cast<std::chrono::seconds>(elapsed)) + " vergangen";
    if (const std::string rest = timeLeftText(stand, elapsed); !rest.empty())
        text += ", " + rest;
    return text;
}

} // namespace zelsap
