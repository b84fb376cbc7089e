// zelsap: runs the command named by the first argument.
#include "command.h"
#include "version.h"

#include "cli/parser.h"

#include <iostream>

#include <malloc.h>

int main(int argc, char** argv)
{
    // Qt's PDF engine takes two buffers of 16 MB for every protocol page and
    // frees them again. glibc answers the first free by raising its mmap
    // threshold to that size for the rest of the process (and the memory it
    // keeps before giving any back to twice that): from then on the large
    // tables of a run (the comparison with the last run among them) come from
    // the heap and stay resident after they are freed. A threshold set here
    // is never adjusted, and the trim threshold keeps its default, so freed
    // memory goes back; set just above those buffers, they are reused from
    // the heap. At glibc's default of 128 KiB they would be mapped anew for
    // every page: 1.6 s of system time at 50,000 units for a peak 10 MB lower.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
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
