#pragma once
// The reports a run made, one text each, as the tests compare and show them.
#include "common/error_reporter.h"

#include <string>
#include <vector>

namespace zelsap::test {

inline std::string entryText(const RecordingErrorReporter::Entry& e)
{
    return e.location + " | " + std::to_string(e.number) + " | " + e.description;
}

inline std::vector<std::string> entryTexts(const RecordingErrorReporter& reporter)
{
    std::vector<std::string> texts;
    for (const auto& e : reporter.entries)
        texts.push_back(entryText(e));
    return texts;
}

} // namespace zelsap::test
