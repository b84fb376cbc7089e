/*
 * Checks that call parameter 7 names an existing help file, and opens help only while that check
 * holds. Each check starts by assuming success and sets HilfeOk false on any failure. ShowHelp
 * does nothing until a check has succeeded.
 */
#include "common/online_help.h"

#include <filesystem>
#include <system_error>

namespace zelsap {

bool OnlineHelp::HilfeAufrufChk(const Variant& parameter7)
{
    hilfeOk_ = true;
    Procedure procedure(reporter_, component_ + ", in mdlFehlerRD, HilfeAufrufChk");
    const bool read = procedure.step([&] { helpFile_ = parameter7.asText(); });
    if (!read) {
        // An unreadable parameter leaves no help file to open.
        hilfeOk_ = false;
        return hilfeOk_;
    }
    if (helpFile_.empty()) {
        messages_.show("Die Definition für den App.Helpfile = leer\nEs kann keine Onlinehilfe angezeigt werden !");
        hilfeOk_ = false;
        return hilfeOk_;
    }
    // A folder of that name is no help file.
    std::error_code ignored;
    // The error_code overload keeps filesystem errors from throwing, so a path that cannot be
    // examined counts as not found.
    if (!std::filesystem::is_regular_file(helpFile_, ignored)) {
        messages_.show("Die Hilfedatei (App.HelpFile) " + helpFile_ +
                       " ist nicht auffindbar.\nEs kann keine Onlinehilfe angezeigt werden !");
        hilfeOk_ = false;
    }
    return hilfeOk_;
}

void OnlineHelp::ShowHelp(std::int32_t context)
{
    // A check that never ran also lands here, because hilfeOk_ starts false.
    if (!hilfeOk_)
        return;
    Procedure procedure(reporter_, component_ + ", in mdlFehlerRD, HilfeZeigen");
    procedure.step([&] { viewer_.open(helpFile_, context); });
}

} // namespace zelsap
