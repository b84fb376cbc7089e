// zelsap rekey --db PATH --new-key-file NEW [--key-file OLD]: a client
// database file encrypted anew with the key of another key file, without
// ever leaving it half done.
#include "command.h"
#include "interrupt_scope.h"
#include "key_file_option.h"

#include "cli/parser.h"
#include "values/runtime_error.h"
#include "data/client_key.h"
#include "data/client_rekey.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

using zelsap::cli::help;

struct RekeyOptions {
    std::string db;
    std::string newKeyFile;
};

int runRekey(const RekeyOptions& o)
{
    if (zelsap::isServerAddress(o.db))
        throw zelsap::cli::UsageError("--db: eine Datenbank auf einem Server hat keinen Schlüssel, nur eine Datei");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.db, ec)) {
        std::cerr << "zelsap rekey: Datei nicht gefunden: " << o.db << '\n';
        return 1;
    }
    zelsap::app::InterruptScope interruptible;
    try {
        const zelsap::ClientKey oldKey = zelsap::clientKey();
        const zelsap::ClientKey newKey = zelsap::readKeyFile(o.newKeyFile);
        zelsap::Engine engine;
        zelsap::rekeyClientDatabase(engine, o.db, oldKey.key, newKey.key,
                                    [] { return zelsap::app::InterruptScope::interrupted().load(); });
        std::cout << "Mandantendatenbank neu verschlüsselt: " << o.db << " (Schlüssel: " << newKey.source << ")\n";
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        if (zelsap::app::InterruptScope::interrupted())
            std::cerr << "zelsap rekey: abgebrochen\n";
        else
            std::cerr << "zelsap rekey: Fehler " << error.number() << ": " << error.description() << '\n';
        std::cerr << "Nichts geändert; die Mandantendatenbank ist wie zuvor.\n";
        return 1;
    }
}

zelsap::CommandRun defineRekey(CLI::App& befehl)
{
    auto o = std::make_shared<RekeyOptions>();
    befehl.add_option("--db", o->db, help("die Mandantendatenbank-Datei", "keiner, Pflichtangabe", "--db hv/mandant.db"))
        ->type_name("PFAD")->required();
    befehl.add_option("--new-key-file", o->newKeyFile, help("die Schlüsseldatei mit dem neuen Schlüssel (Modus 600)", "keiner, Pflichtangabe", "--new-key-file /etc/zelsap/mandant.key"))
        ->type_name("PFAD")->required();
    zelsap::app::keyFileOption(befehl, "mit dem bisherigen Schlüssel");
    return [o] { return runRekey(*o); };
}

const zelsap::CommandRegistration registration{
    "rekey", "verschlüsselt eine Mandantendatenbank mit einem neuen Schlüssel, ohne sie je halb fertig zu lassen",
    defineRekey};

} // namespace
