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
    std::string folder = saved_.sapPath;
    if (variant_.accounts()) {
        // The folder of setting 350; an empty setting would point at the
        // root folder, so it means its default.
        pathSaved_ = folder;
        if (folder.empty())
            folder = SettingsPathStandard(s.gDbName);
        if (folder.empty() || folder.back() != '/')
            folder += '/';
    } else if (!ClientLocation(s.gDbName).hasFolderBeside()) {
        // No folder beside a server database: the workstation's own, when
        // the host names one, else the one of setting 350 stands for it.
        if (!s.gLocalFolder.empty())
            folder = s.gLocalFolder;
        else if (folder.empty())
            folder = SettingsPathStandard(s.gDbName);
        if (folder.back() != '/')
            folder += '/';
        s.gLocalFolder = folder;
        folder += "transfer/";
    } else {
        const auto cut = s.gDbName.find_last_of("/\\");
        // A bare file name lies in the working directory.
        folder = (cut == std::string::npos ? std::string(".") : s.gDbName.substr(0, cut)) + "/transfer/";
    }
    if (variant_.accounts() && !ClientLocation(s.gDbName).hasFolderBeside())
        s.gLocalFolder = folder;
    return folder;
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
    const auto save = [&p](auto step) { return p.step([&] { withoutStoppingRun(step); }); };
    if (singleRun_)
        for (const auto& z : RentRollSettingsLines)
            save([&] { FindSetting(ae_, z.number, state_.gDbName); });
    for (const auto& marked : o.settingsToStore) {
        // Named parts, not structured bindings: the lambda below captures them.
        const auto number = marked.first;
        const auto& value = marked.second;
        if (!save([&] { SetSetting(ae_, number, value); }))
            continue;
        if (number == 350)
            pathSaved_ = value;
        if (number == 12)
            saved_.poNrDrucken = value == "1";
    }
    // Setting 10 gets the value the box has after the run: the grand
    // totals are never kept for the next run.
    const std::pair<std::int16_t, std::int16_t> pairs[] = {
        {0, saved_.printGrandTotals},
        {o.euro, static_cast<std::int16_t>(state_.EuroAusweisen ? 1 : 0)},
        {o.dispatchAddress, saved_.printShippingAddress},
        {o.separateBlocks, saved_.bsstSeperat},
        {o.emptyFixedTerm, SettingAsNumber(saved_.emptyFixedTerm)},
    };
    const std::int32_t numbers[] = {10, 11, 13, 201, 204};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        if (pairs[i].first == pairs[i].second)
            continue;
        if (!save([&] { WriteSetting(ae_, numbers[i], std::to_string(pairs[i].first)); }))
            continue;
        // What is stored now is the value the next run compares with, so that
        // changing a box back is stored too.
        const std::int16_t value = pairs[i].first;
        switch (numbers[i]) {
        case 10: saved_.printGrandTotals = value; break;
        case 13: saved_.printShippingAddress = value; break;
        case 201: saved_.bsstSeperat = value; break;
        case 204: saved_.emptyFixedTerm = value; break;
        default: break; // the Euro flag follows the box after every run
        }
    }
}

} // namespace zelsap
