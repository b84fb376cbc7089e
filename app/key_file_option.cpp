/*
 * Registers --key-file, whose callback hands the path to setKeyFile while the command line is
 * parsed, and checks that a client database's key can be had before a command uses it. clientKey()
 * is tried once, and a RuntimeError it throws becomes a message on standard error and a false
 * result.
 */
#include "key_file_option.h"

#include "cli/parser.h"
#include "data/client_key.h"
#include "data/database.h"
#include "data/client_location.h"

#include <iostream>

namespace zelsap::app {

void keyFileOption(CLI::App& command, const std::string& what)
{
    command.add_option_function<std::string>(
               "--key-file", [](const std::string& path) { setKeyFile(path); },
               cli::help("die Schlüsseldatei " + what + ": ihre erste Zeile ist der Schlüssel; nur ihr Besitzer "
                         "darf sie lesen (Modus 600)",
                         "Einstellung ZELSAP_DB_KEY_FILE, sonst ZELSAP_DB_PASSWORD, sonst der eingebaute Schlüssel",
                         "--key-file /etc/zelsap/mandant.key"))
        ->type_name("PFAD");
}

bool clientKeyUsable(const std::string& command, const std::string& database)
{
    if (!ClientLocation(database).usesClientKey())
        return true;
    try {
        // Called only for the exception it may throw; the key itself is not kept here.
        clientKey();
        return true;
    } catch (const RuntimeError& error) {
        std::cerr << "zelsap " << command << ": " << error.description() << '\n';
        return false;
    }
}

} // namespace zelsap::app
