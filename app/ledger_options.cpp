/*
 * Resolves where a run's ledger lies and reads it. addLedgerOptions binds --db, --ledger and
 * --output-dir to a shared LedgerLocation. After parsing, path() takes --ledger as given, or
 * derives the ledger from the SAP file transfer/wsasap.txt under a work folder. That folder is
 * beside a client file; for a client on a server it comes from --output-dir, then setting 350 read
 * from the database, then SettingsPathStandard.
 */
#include "ledger_options.h"

#include "cli/parser.h"
#include "data/database.h"
#include "data/settings_rows.h"
#include "data/client_location.h"

#include <filesystem>
#include <iostream>

namespace zelsap::app {

using cli::help;

namespace {

// Setting 350 of a client on a server, read without writing anything.
std::string savedFolder(const std::string& db)
{
    Engine engine;
    Database client = engine.openDatabase(db, false, true);
    Recordset rs = client.openRecordset("SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 350");
    // A missing row for setting 350 gives an empty folder, so workFolder falls through to
    // SettingsPathStandard; a null or empty value does the same.
    if (rs.eof())
        return {};
    const Variant value = rs.field("AllgEinstWert");
    return value.isNull() || value.isEmpty() ? std::string() : value.asText();
}

// The folder whose transfer/ holds the SAP file: beside a client file; for
// a client on a server the workstation's own, as the export finds it.
std::filesystem::path workFolder(const LedgerLocation& location)
{
    if (ClientLocation(location.db).hasFolderBeside()) {
        // A client file's folder is fixed, so --output-dir there is a usage error rather than
        // being silently ignored.
        if (!location.outputFolder.empty())
            throw cli::UsageError("--output-dir gilt nur für einen Mandanten auf einem Datenbankserver");
        return std::filesystem::absolute(location.db).parent_path();
    }
    std::string folder = location.outputFolder;
    if (folder.empty())
        folder = savedFolder(location.db);
    if (folder.empty())
        folder = SettingsPathStandard(location.db);
    return folder;
}

} // namespace

std::string LedgerLocation::path() const
{
    // Equal emptiness means that not exactly one of the two was given.
    if (db.empty() == ledger.empty())
        throw cli::UsageError("--db oder --ledger angeben (eines von beiden)");
    if (!ledger.empty())
        return ledger;
    return ledgerPathFor((workFolder(*this) / "transfer" / "wsasap.txt").string());
}

std::shared_ptr<LedgerLocation> addLedgerOptions(CLI::App& command)
{
    auto location = std::make_shared<LedgerLocation>();
    auto* db = command.add_option("--db", location->db, help("die Mandantendatenbank, eine Datei oder postgresql://benutzer@rechner:port/datenbank; ihr Laufbuch liegt in transfer/wsasap.ledger daneben (beim Server im Ordner dieses Arbeitsplatzes)", "keiner; eines von beiden ist anzugeben", "--db hv/mandant.db"))
        ->type_name("PFAD");
    auto* ledger = command.add_option("--ledger", location->ledger, help("ein Laufbuch an anderer Stelle (etwa im Ausgabeordner des Kontonummern-Formulars)", "keiner; eines von beiden ist anzugeben", "--ledger /srv/sap/wsasap.ledger"))
        ->type_name("DATEI")->excludes(db);
    // --output-dir excludes only --ledger; together with a client file it is refused later, in
    // workFolder.
    command.add_option("--output-dir", location->outputFolder, help("bei einem Mandanten auf einem Datenbankserver: der Ordner dieses Arbeitsplatzes, dessen transfer/ das Laufbuch hält", "der Ordner der Einstellung 350, sonst das Arbeitsverzeichnis", "--output-dir /srv/sap"))
        ->type_name("ORDNER")->excludes(ledger);
    return location;
}

Ledger readLedgerWithWarnings(const std::string& path, const char* command)
{
    Ledger book = readLedger(path);
    for (const std::string& warning : book.warnings)
        std::cerr << "zelsap " << command << ": Warnung: " << warning << '\n';
    return book;
}

} // namespace zelsap::app
