#pragma once
// The plausibility check: before anything is written, what in the client's
// data would make an export of a selection wrong or silently incomplete.
// `zelsap check` lists the findings; every export runs the same check for
// its selection and names their number.
#include "values/date.h"
#include "data/database.h"
#include "export/finding.h"
#include "protocol/header_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelsap {

struct CheckSelection {
    // Objects by number, or accounts of the account master.
    enum class Art { Objects, Accounts } art = Art::Objects;
    std::int64_t from = 0;
    std::int64_t to = 99999;
    // Standard: each object for its own status month; otherwise the period.
    PeriodOption mode = PeriodOption::Standard;
    Date periodeVon; // first day of the first month
    Date periodeBis; // last day of the last month
};

struct CheckResult {
    std::vector<Finding> findings;
    std::array<std::int64_t, FindingKindCount> count{}; // by kind

    void add(FindingKind art, std::string text);
};

// Runs the check on the client database. Throws RuntimeError when the
// selection cannot be read (for accounts: a client without account master).
CheckResult plausibilityCheck(Database& client, const CheckSelection& selection);

// The findings one a line, then the count per kind found.
std::string checkReport(const CheckResult& result);

} // namespace zelsap
