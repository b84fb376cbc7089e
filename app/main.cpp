// zelsap: runs the subcommand named by the first argument.
#include "command.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace zelsap {

namespace {
std::vector<Command>& registry()
{
    static std::vector<Command> commands;
    return commands;
}
} // namespace

CommandRegistration::CommandRegistration(const char* name, const char* usage, int (*run)(const CommandArgs&))
{
    registry().push_back({name, usage, run});
}

std::vector<Command> registeredCommands()
{
    std::vector<Command> commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    return commands;
}

} // namespace zelsap

namespace {

int usage()
{
    std::cerr << "Aufruf: zelsap BEFEHL [ARGUMENTE]\nBefehle:\n";
    for (const zelsap::Command& command : zelsap::registeredCommands())
        std::cerr << "  zelsap " << command.name << ' ' << command.usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string name = argv[1];
    for (const zelsap::Command& command : zelsap::registeredCommands())
        if (name == command.name)
            return command.run(zelsap::CommandArgs(argv + 2, argv + argc));
    std::cerr << "zelsap: unbekannter Befehl '" << name << "'\n";
    return usage();
}
