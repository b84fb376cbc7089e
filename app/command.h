#pragma once
// The commands of zelsap. A command registers itself with one line in its
// own file:
//   static const zelsap::CommandRegistration registration{"init-db", "legt ... an", defineInitDb};
// Its define function adds the command's options to its parser, one line
// each, and returns what runs the command once they are parsed.
#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace zelsap {

using CommandRun = std::function<int()>;

struct Command {
    const char* name;
    const char* description; // one line, for the help
    CommandRun (*define)(CLI::App& command);
};

struct CommandRegistration {
    CommandRegistration(const char* name, const char* description, CommandRun (*define)(CLI::App&));
};

// The registered commands, in order of their names.
std::vector<Command> registeredCommands();

// The parser of zelsap with every command, and what runs each.
struct Parser {
    std::unique_ptr<CLI::App> program;
    std::vector<std::pair<const CLI::App*, CommandRun>> commands;
    bool version = false;
};
std::unique_ptr<Parser> buildParser();

} // namespace zelsap
