#pragma once
// Runs a command-line tool of the system (pdftotext, pdffonts, ...) and
// returns what it printed; the arguments are quoted for the shell.
#include <string>
#include <vector>

namespace zelsap::test {

struct ToolResult {
    int exitCode = -1;
    std::string output;
};

ToolResult runTool(const std::vector<std::string>& arguments);

} // namespace zelsap::test
