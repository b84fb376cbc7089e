// zelsap: runs the command named by the first argument.
#include "command.h"
#include "version.h"

#include "cli/parser.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::unique_ptr<zelsap::Parser> parser = zelsap::buildParser();
    if (argc < 2) {
        std::cerr << parser->program->help();
        return 2;
    }
    if (const std::optional<int> status = zelsap::cli::parse(*parser->program, argc, argv, std::cout, std::cerr))
        return *status;
    if (parser->version) {
        std::cout << zelsap::app::versionText();
        return 0;
    }
    for (const auto& [command, run] : parser->commands) {
        if (!command->parsed())
            continue;
        try {
            return run();
        } catch (const zelsap::cli::UsageError& e) {
            return zelsap::cli::wrongUsage(*command, e.what(), std::cerr);
        }
    }
    return zelsap::cli::wrongUsage(*parser->program, "Befehl fehlt", std::cerr);
}
