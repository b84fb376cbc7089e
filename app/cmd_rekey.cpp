// zelsap rekey --db PATH --new-key-file NEW [--key-file OLD]: a client
// database file encrypted anew with the key of another key file, without
// ever leaving it half done.
#include "command.h"
#include "interrupt_scope.h"
#include "key_file_option.h"
#include "printable_output.h"

#include "cli/parser.h"
#include "values/runtime_error.h"
#include "data/client_key.h"
#include "data/client_location.h"
#include "data/client_rekey.h"

#include <iostream>
#include <memory>

namespace {

using zelsap::cli::help;

// The old key is not held here; it arrives through keyFileOption and is read by clientKey() inside
// runRekey.
struct RekeyOptions {
    std::string db;
    std::string newKeyFile;
};

int runRekey(const RekeyOptions& o)
{
    const zelsap::ClientLocation client(o.db);
    // A server address is a usage error and is thrown. A missing file is instead reported below
    // with status 1.
    if (!client.usesClientKey())
        throw zelsap::cli::UsageError("--db: eine Datenbank auf einem Server hat keinen Schlüssel, nur eine Datei");
    // An empty reason means the file is there to re-key; otherwise the reason is printed and
    // nothing is touched.
    if (const std::string why = client.whyNotThere(); !why.empty()) {
        std::cerr << "zelsap rekey: " << why << "\nNichts geändert.\n";
        return 1;
    }
    // The scope spans the whole re-key. The cancel lambda polls interrupted(), and the catch below
    // reads the same flag to say "abgebrochen" instead of an error.
    zelsap::app::InterruptScope interruptible;
    std::string newSource;
    try {
        // Both keys are read inside the try, so an unreadable key file ends as status 1 with
        // "Nichts geändert".
        const zelsap::ClientKey oldKey = zelsap::clientKey();
        const zelsap::ClientKey newKey = zelsap::readKeyFile(o.newKeyFile);
        // Copied out because newKey is gone by the time the RekeyedError handler names the new
        // key's source.
        newSource = newKey.source;
        zelsap::Engine engine;
        // The returned path is the file actually re-keyed. It differs from o.db when o.db is a
        // link, which is why both are printed.
        const std::string file = zelsap::rekeyClientDatabase(
            engine, o.db, oldKey.key, newKey.key, [] { return zelsap::app::InterruptScope::interrupted().load(); });
        std::cout << "Mandantendatenbank neu verschlüsselt: " << zelsap::app::sameLine(file);
        if (file != o.db)
            std::cout << " (über den Link " << zelsap::app::sameLine(o.db) << ", der bleibt, wie er ist)";
        std::cout << " (Schlüssel: " << newKey.source << ")\n";
        return 0;
    } catch (const zelsap::RekeyedError& error) {
        // Past the replacement: the file is re-keyed whatever failed after it.
        std::cerr << "zelsap rekey: Die Mandantendatenbank ist neu verschlüsselt und öffnet nur noch mit dem neuen "
                     "Schlüssel ("
                  << newSource << "): " << o.db << "\nDanach ist fehlgeschlagen: Fehler " << error.number() << ": "
                  << error.description() << '\n';
        // Status 3 separates "re-keyed, but a later step failed" from status 1, "unchanged". Only
        // in the 3 case must the new key be used from now on.
        return 3;
    } catch (const zelsap::RuntimeError& error) {
        if (zelsap::app::InterruptScope::interrupted())
            std::cerr << "zelsap rekey: abgebrochen\n";
        else
            std::cerr << "zelsap rekey: Fehler " << error.number() << ": " << error.description() << '\n';
        std::cerr << "Nichts geändert; die Mandantendatenbank ist wie zuvor.\n";
        return 1;
    }
}

zelsap::CommandRun defineRekey(CLI::App& command)
{
    // Shared for the same reason as in defineInitDb: parsing fills the options after this function
    // has returned.
    auto o = std::make_shared<RekeyOptions>();
    command.add_option("--db", o->db, help("die Mandantendatenbank-Datei", "keiner, Pflichtangabe", "--db hv/mandant.db"))
        ->type_name("PFAD")->required();
    command.add_option("--new-key-file", o->newKeyFile, help("die Schlüsseldatei mit dem neuen Schlüssel (Modus 600)", "keiner, Pflichtangabe", "--new-key-file /etc/zelsap/mandant.key"))
        ->type_name("PFAD")->required();
    zelsap::app::keyFileOption(command, "mit dem bisherigen Schlüssel");
    return [o] { return runRekey(*o); };
}

const zelsap::CommandRegistration registration{
    "rekey", "verschlüsselt eine Mandantendatenbank mit einem neuen Schlüssel, ohne sie je halb fertig zu lassen",
    defineRekey};

} // namespace
