/*
 * Suggests a known name for a mistyped one. nearestName scores each candidate by its Levenshtein
 * distance from editDistance, or by 1 for a prefix match, and keeps the lowest score that stays
 * under a threshold; on a tie the earlier candidate wins.
 */
#include "cli/nearest_name.h"

#include <algorithm>
#include <numeric>

namespace zelsap::cli {

namespace {

std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Only one row of the table is kept; diagonal holds the previous row's value at j-1 before
        // that cell is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string nearestName(const std::string& typed, const std::vector<std::string>& known)
{
    std::string best;
    // The threshold is a third of the typed length plus one, compared strictly: "--eur" (5) allows
    // distance 1 only, "--work" (6) up to 2, and its prefix match with "--workstation" scores 1.
    std::size_t bestDistance = typed.size() / 3 + 1;
    for (const std::string& name : known) {
        // A name typed only in part ("--work" for "--workstation") is meant.
        const std::size_t distance = name.rfind(typed, 0) == 0 && typed.size() > 2 ? 1 : editDistance(typed, name);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    return best;
}

} // namespace zelsap::cli
