#pragma once
// The subcommands of zelsap. A command registers itself with one line in
// its own file:
//   static const zelsap::CommandRegistration registration{"init-db", "PFAD [--demo]", runInitDb};
#include <string>
#include <vector>

namespace zelsap {

using CommandArgs = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage; // the arguments, for the usage text
    int (*run)(const CommandArgs& args);
};

struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, int (*run)(const CommandArgs&));
};

// The registered commands, in order of their names.
std::vector<Command> registeredCommands();

} // namespace zelsap
