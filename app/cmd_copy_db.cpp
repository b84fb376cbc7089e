// zelsap copy-db QUELLE ZIEL: a client database copied between the
// encrypted file and a PostgreSQL server, in either direction, into a new
// target only, each table checked row by row against its source.
#include "command.h"
#include "key_file_option.h"

#include "cli/parser.h"
#include "values/runtime_error.h"
#include "data/address_redaction.h"
#include "data/client_connection.h"
#include "data/client_copy.h"
#include "data/client_location.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

using zelsap::cli::help;

// The source must be there and the target unoccupied before the key is checked; each failure
// returns 1 before any engine is made.
int runCopyDb(const std::string& source, const std::string& target)
{
    const zelsap::ClientLocation from(source), to(target);
    if (const std::string why = from.whyNotThere(); !why.empty()) {
        std::cerr << "zelsap copy-db: " << why << '\n';
        return 1;
    }
    if (to.occupied()) {
        std::cerr << "zelsap copy-db: Ziel existiert bereits, nichts geändert: " << zelsap::redactedAddress(target) << '\n';
        return 1;
    }
    // Whichever side uses the client key has its path checked: the source when it uses one,
    // otherwise the target.
    if (!zelsap::app::clientKeyUsable("copy-db", from.usesClientKey() ? source : target))
        return 1;
    std::int64_t rows = 0;
    try {
        zelsap::Engine engine;
        zelsap::copyClientDatabase(engine, source, target, zelsap::databasePassword(),
                                   [&](const zelsap::CopiedTable& table) {
                                       std::cerr << table.name << ": " << table.rows << " Zeilen\n";
                                       rows += table.rows;
                                   });
    } catch (const zelsap::RuntimeError& error) {
        // Any RuntimeError during the copy exits 1, and the total is then never printed.
        std::cerr << "zelsap copy-db: Fehler " << error.number() << ": " << error.description()
                  << "\nNichts kopiert; das Ziel ist wie zuvor.\n";
        return 1;
    }
    // The target is shown through redactedAddress, as in the message for an occupied target.
    std::cout << "Mandant kopiert: " << rows << " Zeilen, jede geprüft, nach " << zelsap::redactedAddress(target) << '\n';
    return 0;
}

zelsap::CommandRun defineCopyDb(CLI::App& command)
{
    // Shared objects, because CLI11 fills them while parsing, after this function has returned.
    auto source = std::make_shared<std::string>();
    auto target = std::make_shared<std::string>();
    command.add_option("QUELLE", *source, help("die Mandantendatenbank: eine Datei oder postgresql://benutzer@rechner:port/datenbank", "keiner, Pflichtangabe", "zelsap copy-db hv/mandant.db postgresql://hv@server/mandant"))
        ->required();
    command.add_option("ZIEL", *target, help("eine neue Datei oder eine leere Datenbank auf dem Server; ein vorhandener Mandant bleibt unberührt", "keiner, Pflichtangabe", "zelsap copy-db postgresql://hv@server/mandant kopie.db"))
        ->required();
    zelsap::app::keyFileOption(command, "der Mandantendatenbank-Datei (Quelle oder Ziel)");
    return [source, target] { return runCopyDb(*source, *target); };
}

const zelsap::CommandRegistration registration{
    "copy-db", "kopiert einen Mandanten zwischen Datei und PostgreSQL-Server, Zeile für Zeile geprüft", defineCopyDb};

} // namespace
