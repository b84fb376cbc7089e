// The settings a run starts from and keeps for the next one.
#include "export/run_settings.h"

#include "data/client_location.h"

#include <iterator>
#include <utility>

namespace zelsap {

RunSettings::RunSettings(SharedState& state, DataSource& settings, ErrorReporter& reporter,
                         const FormVariant& variant, bool singleRun)
    : state_(state), ae_(settings), reporter_(reporter), variant_(variant), singleRun_(singleRun)
{
}

void RunSettings::read(const std::string& location)
{
    saved_ = ReadSettings(ae_, state_.gDbName, reporter_, location, !singleRun_);
    state_.EuroAusweisen = saved_.euroAusweisen;
    state_.PoNrDrucken = saved_.poNrDrucken;
}

std::string RunSettings::outputFolder()
{
    SharedState& s = state_;
    std::string ordner = saved_.sapPfad;
    if (variant_.accounts()) {
        // The folder of setting 350; an empty setting would point at the
        // root folder, so it means its default.
        pathSaved_ = ordner;
        if (ordner.empty())
            ordner = SettingsPathStandard(s.gDbName);
        if (ordner.empty() || ordner.back() != '/')
            ordner += '/';
    } else if (!ClientLocation(s.gDbName).hasFolderBeside()) {
        // No folder beside a server database: the workstation's own, when
        // the host names one, else the one of setting 350 stands for it.
        if (!s.gLokalerOrdner.empty())
            ordner = s.gLokalerOrdner;
        else if (ordner.empty())
            ordner = SettingsPathStandard(s.gDbName);
        if (ordner.back() != '/')
            ordner += '/';
        s.gLokalerOrdner = ordner;
        ordner += "transfer/";
    } else {
        const auto schnitt = s.gDbName.find_last_of("/\\");
        // A bare file name lies in the working directory.
        ordner = (schnitt == std::string::npos ? std::string(".") : s.gDbName.substr(0, schnitt)) + "/transfer/";
    }
    if (variant_.accounts() && !ClientLocation(s.gDbName).hasFolderBeside())
        s.gLokalerOrdner = ordner;
    return ordner;
}

bool RunSettings::store(std::int32_t number, const std::string& value, const std::string& location)
{
    Procedure p(reporter_, location);
    if (!p.step([&] { SetSetting(ae_, number, value); }))
        return false;
    if (number == 350)
        pathSaved_ = value;
    return true;
}

void RunSettings::storeForRun(const RunOptions& o, const std::string& location)
{
    // A trial run leaves the client's settings as they are.
    if (o.trial)
        return;
    // The settings are no output of the run: one that cannot be stored is
    // reported and the run goes on with the boxes as they are.
    Procedure p(reporter_, location);
    const auto speichern = [&p](auto schritt) { return p.step([&] { withoutStoppingRun(schritt); }); };
    if (singleRun_)
        for (const auto& z : RentRollSettingsLines)
            speichern([&] { FindSetting(ae_, z.nummer, state_.gDbName); });
    for (const auto& vorgemerkt : o.settingsToStore) {
        // Named parts, not structured bindings: the lambda below captures them.
        const auto nummer = vorgemerkt.first;
        const auto& wert = vorgemerkt.second;
        if (!speichern([&] { SetSetting(ae_, nummer, wert); }))
            continue;
        if (nummer == 350)
            pathSaved_ = wert;
        if (nummer == 12)
            saved_.poNrDrucken = wert == "1";
    }
    // Setting 10 gets the value the box has after the run: the grand
    // totals are never kept for the next run.
    const std::pair<std::int16_t, std::int16_t> paare[] = {
        {0, saved_.gesSummeDrucken},
        {o.euro, static_cast<std::int16_t>(state_.EuroAusweisen ? 1 : 0)},
        {o.dispatchAddress, saved_.versandadrDrucken},
        {o.separateBlocks, saved_.bsstSeperat},
        {o.emptyFixedTerm, SettingAsNumber(saved_.leerBefristet)},
    };
    const std::int32_t nummern[] = {10, 11, 13, 201, 204};
    for (std::size_t i = 0; i < std::size(nummern); ++i) {
        if (paare[i].first == paare[i].second)
            continue;
        if (!speichern([&] { WriteSetting(ae_, nummern[i], std::to_string(paare[i].first)); }))
            continue;
        // What is stored now is the value the next run compares with, so that
        // changing a box back is stored too.
        const std::int16_t wert = paare[i].first;
        switch (nummern[i]) {
        case 10: saved_.gesSummeDrucken = wert; break;
        case 13: saved_.versandadrDrucken = wert; break;
        case 201: saved_.bsstSeperat = wert; break;
        case 204: saved_.leerBefristet = wert; break;
        default: break; // the Euro flag follows the box after every run
        }
    }
}

} // namespace zelsap
