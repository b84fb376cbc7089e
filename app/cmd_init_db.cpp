// zelsap init-db PFAD [--demo]: a new encrypted client database with the
// component's tables, optionally with a demo client in it.
#include "command.h"

#include "common/runtime_error.h"
#include "data/client_connection.h"
#include "data/client_schema.h"

#include <filesystem>
#include <iostream>

namespace {

int runInitDb(const zelsap::CommandArgs& args)
{
    std::string path;
    bool demo = false;
    for (const std::string& arg : args) {
        if (arg == "--demo") {
            demo = true;
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            std::cerr << "zelsap init-db: unbekanntes Argument '" << arg << "'\n";
            return 2;
        }
    }
    if (path.empty()) {
        std::cerr << "Aufruf: zelsap init-db PFAD [--demo]\n";
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::cerr << "zelsap init-db: Datei existiert bereits, nichts geändert: " << path << '\n';
        return 1;
    }
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    try {
        zelsap::Engine engine;
        zelsap::Database db = zelsap::createClientDatabase(engine, path, zelsap::databasePassword());
        try {
            if (demo)
                zelsap::fillDemoData(db);
        } catch (...) {
            db.close();
            std::filesystem::remove(path, ec); // made by this command, and not whole
            throw;
        }
        db.close();
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap init-db: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
    std::cout << "Mandantendatenbank angelegt: " << path << (demo ? " (mit Beispieldaten)" : "") << '\n';
    return 0;
}

const zelsap::CommandRegistration registration{"init-db", "PFAD [--demo]", runInitDb};

} // namespace
