#include "export/run_progress.h"

#include "values/format.h"

namespace zelsap {
namespace {

// Before this share of the run is done the rest cannot be told.
constexpr double EstimableFrom = 0.01;

std::string zahl(std::int32_t n) { return Format(static_cast<long long>(n), "#,##0"); }

} // namespace

std::string durationText(std::chrono::seconds s)
{
    const long long sekunden = s.count();
    const long long stunden = sekunden / 3600;
    const std::string minuten = stunden > 0 ? Format(sekunden / 60 % 60, "00") : std::to_string(sekunden / 60);
    return (stunden > 0 ? std::to_string(stunden) + ":" : std::string()) + minuten + ":"
        + Format(sekunden % 60, "00");
}

std::string objectsDoneText(const RunProgress& stand)
{
    return "Objekte " + zahl(stand.objekteFertig) + "/" + zahl(stand.objekte);
}

std::string timeLeftText(const RunProgress& stand, std::chrono::steady_clock::duration vergangen)
{
    if (stand.anteil < EstimableFrom || stand.anteil >= 1)
        return {};
    const auto rest = std::chrono::duration<double>(vergangen) * ((1 - stand.anteil) / stand.anteil);
    return "noch etwa " + durationText(std::chrono::ceil<std::chrono::seconds>(rest));
}

std::string runProgressText(const RunProgress& stand, std::chrono::steady_clock::duration vergangen)
{
    std::string text = objectsDoneText(stand) + ", Einheiten " + zahl(stand.einheiten) + ", Seiten "
        + zahl(stand.seiten) + ", "
        + durationText(std::chrono::duration_cast<std::chrono::seconds>(vergangen)) + " vergangen";
    if (const std::string rest = timeLeftText(stand, vergangen); !rest.empty())
        text += ", " + rest;
    return text;
}

} // namespace zelsap
