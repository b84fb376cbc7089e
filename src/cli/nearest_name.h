#pragma once
// The known name a mistyped one was most likely meant to be.
#include <string>
#include <vector>

namespace zelsap::cli {

// The known name closest to `typed` by edit distance, or empty when none is
// close enough to be a plausible typo (more than a third of its letters off).
std::string nearestName(const std::string& typed, const std::vector<std::string>& known);

} // namespace zelsap::cli
