/*
 * Builds one shell command from the quoted arguments, merges stderr into stdout and collects
 * everything printed until the pipe ends.
 */
#include "qt/support/run_tool.h"

#include "support/shell.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace zelsap::test {

ToolResult runTool(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const auto& argument : arguments)
        command += shellQuoted(argument) + " ";
    command += "2>&1";
    ToolResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = ::pclose(pipe);
    // A tool that did not exit normally, or a popen that failed above, leaves exitCode at -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace zelsap::test
