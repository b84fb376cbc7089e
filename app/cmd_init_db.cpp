// zelsap init-db PFAD [--demo]: a new encrypted client database with the
// component's tables, optionally with a demo client in it.
#include "command.h"
#include "key_file_option.h"
#include "printable_output.h"

#include "cli/parser.h"
#include "values/runtime_error.h"
#include "data/address_redaction.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/settings_rows.h"
#include "data/client_location.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

using zelsap::cli::help;

// On a server the database is the administrator's: the client tables go
// into it in one transaction, the demo rows in another.
int initServerDb(const std::string& address, bool demo)
{
    zelsap::Engine engine;
    // No password is passed here, while the file branch passes the database password; rekey
    // likewise refuses a server database as having no key. Unlike initFileDb, nothing is removed
    // when a later step throws, because the database was the administrator's before this command.
    zelsap::Database db = zelsap::createClientDatabase(engine, address, {});
    zelsap::CreateSettings(db);
    if (demo)
        zelsap::fillDemoData(db);
    return 0;
}

int initFileDb(const std::string& path, bool demo)
{
    // Errors from create_directories land in ec and are not checked here. A path without a folder
    // part, such as mandant.db, skips the step entirely.
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    zelsap::Engine engine;
    zelsap::Database db = zelsap::createClientDatabase(engine, path, zelsap::databasePassword());
    try {
        zelsap::CreateSettings(db);
        if (demo)
            zelsap::fillDemoData(db);
    } catch (...) {
        // The database is closed before its file is removed, and remove reports into ec rather
        // than throwing, so the exception that got here is the one rethrown.
        db.close();
        std::filesystem::remove(path, ec); // made by this command, and not whole
        throw;
    }
    return 0;
}

int runInitDb(const std::string& path, bool demo)
{
    const zelsap::ClientLocation client(path);
    // The key check comes before the occupancy check. Either failure returns 1 before anything is
    // created.
    if (!zelsap::app::clientKeyUsable("init-db", path))
        return 1;
    // An existing file or database is never overwritten: the command stops with exit status 1 and
    // leaves it as it was.
    if (client.occupied()) {
        std::cerr << "zelsap init-db: Datei existiert bereits, nichts geändert: " << zelsap::app::sameLine(zelsap::redactedAddress(path)) << '\n';
        return 1;
    }
    try {
        // madeAsNewFile picks the file branch or the server branch. Both return 0, so the value is
        // dropped; their failures arrive only as exceptions.
        client.madeAsNewFile() ? initFileDb(path, demo) : initServerDb(path, demo);
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap init-db: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
    std::cout << "Mandantendatenbank angelegt: " << zelsap::app::sameLine(zelsap::redactedAddress(path)) << (demo ? " (mit Beispieldaten)" : "") << '\n';
    return 0;
}

zelsap::CommandRun defineInitDb(CLI::App& command)
{
    // The options live in shared objects because CLI writes into them during parsing, after
    // defineInitDb has returned. The lambda reads them when it runs.
    auto path = std::make_shared<std::string>();
    auto demo = std::make_shared<bool>(false);
    command.add_option("PFAD", *path, help("die neue Mandantendatenbank: eine Datei, oder eine leere Datenbank auf einem PostgreSQL-Server (postgresql://benutzer@rechner:port/datenbank); eine vorhandene bleibt unberührt", "keiner, Pflichtangabe", "zelsap init-db hv/mandant.db"))
        ->required();
    command.add_flag("--demo", *demo, help("mit den Beispieldaten des Demo-Mandanten", "leer", "zelsap init-db probe.db --demo"));
    zelsap::app::keyFileOption(command, "der neuen Mandantendatenbank, die sie verschlüsselt");
    return [path, demo] { return runInitDb(*path, *demo); };
}

const zelsap::CommandRegistration registration{
    "init-db", "legt eine neue verschlüsselte Mandantendatenbank an (überschreibt nie)", defineInitDb};

} // namespace
