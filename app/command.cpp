/*
 * Keeps the command registry and builds the command-line parser from it. Each file's
 * namespace-scope CommandRegistration runs its constructor during static initialisation and
 * appends a Command to the registry. buildParser takes the commands sorted by name, adds each as a
 * subcommand, calls its define function once to bind the options, and stores the returned run
 * beside the subcommand.
 */
#include "command.h"

#include "cli/parser.h"

#include <algorithm>
#include <cstring>

namespace zelsap {

namespace {
std::vector<Command>& registry()
{
    // A function-local static is constructed on first call. Registrations from other files' static
    // initialisers therefore find it ready, whatever order those files are initialised in.
    static std::vector<Command> commands;
    return commands;
}
} // namespace

CommandRegistration::CommandRegistration(const char* name, const char* description, CommandRun (*define)(CLI::App&))
{
    registry().push_back({name, description, define});
}

std::vector<Command> registeredCommands()
{
    // The copy leaves the registry in registration order; only the result is sorted, by strcmp on
    // the names, so "init-db" comes before "rekey", which comes before "runs".
    std::vector<Command> commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    return commands;
}

std::unique_ptr<Parser> buildParser()
{
    auto parser = std::make_unique<Parser>();
    parser->program = cli::newParser("zelsap", "SAP-Lohnabzug-Export: die Vorschreibungen der Mieter, die beim "
                                               "Vermieter angestellt sind, als Lohnabzüge für SAP.");
    CLI::App& program = *parser->program;
    program.add_flag("--version", parser->version, "zeigt die Version von zelsap, Qt und SQLCipher und endet");
    program.footer("Hilfe zu einem Befehl: zelsap BEFEHL --help; alles Weitere: man zelsap");
    for (const Command& command : registeredCommands()) {
        CLI::App* sub = cli::addCommand(program, command.name, command.description);
        // Each define runs exactly once, here. The subcommand pointer paired with its run
        // identifies which run belongs to a parsed subcommand.
        parser->commands.emplace_back(sub, command.define(*sub));
    }
    return parser;
}

} // namespace zelsap
