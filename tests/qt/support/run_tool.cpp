#include "qt/support/run_tool.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zelsap::test {

namespace {
std::string quoted(const std::string& argument)
{
    std::string result = "'";
    for (char c : argument) {
        if (c == '\'')
            result += "'\\''";
        else
            result += c;
    }
    return result + "'";
}
} // namespace

ToolResult runTool(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const auto& argument : arguments)
        command += quoted(argument) + " ";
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
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string scratchDir(const std::string& name)
{
    // Tests run as parallel processes; each gets folders of its own.
    std::filesystem::path dir = std::filesystem::path(ZELSAP_TEST_TMP) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace zelsap::test
