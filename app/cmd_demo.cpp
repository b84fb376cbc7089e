// zelsap demo [ORDNER]: a demo client database with its transfer folder,
// and a standard export of it; prints where the SAP file and the protocol are.
#include "command.h"
#include "key_file_option.h"
#include "export_run.h"
#include "printable_output.h"

#include "cli/parser.h"
#include "values/runtime_error.h"
#include "data/client_connection.h"
#include "data/client_schema.h"
#include "data/recordset.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// A client the demo made is known by its client record; one that cannot be
// read as a client is none.
bool demoClient(const std::string& db)
{
    // The file counts as a demo client only if AllgMandData has exactly one row whose MandName is
    // not null and equals DemoClientName. Zero or several rows, a null name, or any RuntimeError
    // while opening or reading give false.
    try {
        zelsap::Engine engine;
        zelsap::Database d = engine.openDatabase(db, false, true, zelsap::connectWithKey(zelsap::databasePassword()));
        zelsap::Recordset r = d.openRecordset("SELECT MandName FROM AllgMandDaten");
        return r.recordCount() == 1 && !r.field("MandName").isNull()
            && r.field("MandName").asText() == zelsap::DemoClientName;
    } catch (const zelsap::RuntimeError&) {
        return false;
    }
}

int runDemo(const std::filesystem::path& folder)
{
    std::error_code art;
    // The error_code overloads keep exists and is_directory from throwing. A path that does not
    // exist passes and is created later; only an existing non-folder is refused.
    if (std::filesystem::exists(folder, art) && !std::filesystem::is_directory(folder, art)) {
        std::cerr << "zelsap demo: " << folder.string()
                  << " ist kein Ordner. Bitte einen Ordner angeben; einen, den es nicht gibt, legt die Demo an.\n";
        return 1;
    }
    const std::filesystem::path db = folder / "mandant.db";
    // The key is checked before the Qt application is made and before anything is created on disk.
    if (!zelsap::app::clientKeyUsable("demo", db.string()))
        return 1;
    const zelsap::app::BatchQtApplication qt;
    try {
        const bool present = std::filesystem::exists(db);
        // An existing database that the demo did not make is refused, so the demo never runs its
        // export against another client.
        if (present && !demoClient(db.string())) {
            std::cerr << "zelsap demo: " << db.string()
                      << " ist kein Demo-Mandant; die Demo exportiert nur einen Mandanten, den sie selbst angelegt hat. "
                         "Bitte einen leeren Ordner angeben oder den Mandanten mit zelsap export exportieren.\n";
            return 1;
        }
        // Runs on every call, also when the database was made earlier, so transfer/ exists before
        // the export starts.
        std::filesystem::create_directories(folder / "transfer");
        if (!present) {
            zelsap::Engine engine;
            zelsap::Database d = zelsap::createClientDatabase(engine, db.string(), zelsap::databasePassword());
            zelsap::fillDemoData(d);
            // Closed before runBatchExport is handed only the path.
            d.close();
            std::cout << "Demo-Mandant angelegt: " << db.string() << '\n';
        } else {
            std::cout << "Demo-Mandant vorhanden: " << db.string() << '\n';
        }
        // Only db is set and every other option keeps its default, which makes this the standard
        // export.
        zelsap::ExportOptions o;
        o.db = db.string();
        const zelsap::app::ExportResult e = zelsap::app::runBatchExport(o);
        // A run that does not end Done prints its outcome instead of the result and exits with
        // exitStatus's code.
        if (e.outcome.art != zelsap::RunOutcome::Art::Done) {
            std::cerr << "zelsap demo: " << e.outcome.text() << '\n';
            return zelsap::app::exitStatus(e.outcome);
        }
        zelsap::app::printResult(e, std::cout);
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap demo: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        // A filesystem_error from the existence check of db or from create_directories is reported
        // with its first path and the system's text for its error code.
        std::cerr << "zelsap demo: Fehler beim Zugriff auf Pfad/Datei: " << zelsap::app::sameLine(error.path1().string()) << " ("
                  << std::strerror(error.code().value()) << ")\n";
        return 1;
    }
}

zelsap::CommandRun defineDemo(CLI::App& command)
{
    // Defaults to "demo", a folder relative to the working directory.
    auto folder = std::make_shared<std::string>("demo");
    command.add_option("ORDNER", *folder, zelsap::cli::help("Ordner für Demo-Mandant, SAP-Datei und Protokoll", "./demo", "zelsap demo /tmp/probe"));
    zelsap::app::keyFileOption(command, "des Demo-Mandanten");
    return [folder] { return runDemo(*folder); };
}

const zelsap::CommandRegistration registration{
    "demo", "legt einen Demo-Mandanten an und exportiert ihn (SAP-Datei und Protokoll)", defineDemo};

} // namespace
