#pragma once
// Command-line parsers that speak German: the conventions every program of
// zelsap shares (-h/--help, one help line per option, German messages,
// exit status 2 for wrong usage), on CLI11.
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelsap::cli {

// A program's parser, with German help.
std::unique_ptr<CLI::App> newParser(const std::string& program, const std::string& description);

// A command of a program (zelsap export, ...), with the same conventions.
CLI::App* addCommand(CLI::App& program, const std::string& name, const std::string& description);

// The help line of an option: what it does, its default and an example.
std::string help(std::string_view what, std::string_view standard, std::string_view example);

// A switch that --NAME turns on and --no-NAME off, the last one given
// counting; neither leaves `target` unset.
CLI::Option* addSwitch(CLI::App& command, const std::string& name, std::optional<bool>& target,
                       const std::string& description);

// Wrong usage found after parsing (a value that does not fit another one):
// reported like a parse error, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments. Help goes to `out` (exit status 0), wrong usage to
// `err` in German with the usage line (exit status 2); nullopt when the
// program goes on with the parsed values.
std::optional<int> parse(CLI::App& program, int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The command the arguments chose: the innermost one parsed.
const CLI::App& chosenCommand(const CLI::App& program);

// "zelsap export --db PFAD [OPTIONEN]": how the command is called.
std::string usageLine(const CLI::App& command);

// Reports wrong usage of the command and returns its exit status, 2.
int wrongUsage(const CLI::App& command, const std::string& reason, std::ostream& err);

// Every option of a command with all its spellings (--euro and --no-euro),
// the positional arguments left out; -h/--help is one of them.
std::vector<std::string> optionNames(const CLI::App& command);

} // namespace zelsap::cli
