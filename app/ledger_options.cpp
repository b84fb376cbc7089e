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
    if (rs.eof())
        return {};
    const Variant wert = rs.field("AllgEinstWert");
    return wert.isNull() || wert.isEmpty() ? std::string() : wert.asText();
}

// The folder whose transfer/ holds the SAP file: beside a client file; for
// a client on a server the workstation's own, as the export finds it.
std::filesystem::path workFolder(const LedgerLocation& ort)
{
    if (ClientLocation(ort.db).hasFolderBeside()) {
        if (!ort.ausgabeOrdner.empty())
            throw cli::UsageError("--output-dir gilt nur für einen Mandanten auf einem Datenbankserver");
        return std::filesystem::absolute(ort.db).parent_path();
    }
    std::string ordner = ort.ausgabeOrdner;
    if (ordner.empty())
        ordner = savedFolder(ort.db);
    if (ordner.empty())
        ordner = SettingsPathStandard(ort.db);
    return ordner;
}

} // namespace

std::string LedgerLocation::pfad() const
{
    if (db.empty() == ledger.empty())
        throw cli::UsageError("--db oder --ledger angeben (eines von beiden)");
    if (!ledger.empty())
        return ledger;
    return ledgerPathFor((workFolder(*this) / "transfer" / "wsasap.txt").string());
}

std::shared_ptr<LedgerLocation> addLedgerOptions(CLI::App& befehl)
{
    auto ort = std::make_shared<LedgerLocation>();
    auto* db = befehl.add_option("--db", ort->db, help("die Mandantendatenbank, eine Datei oder postgresql://benutzer@rechner:port/datenbank; ihr Laufbuch liegt in transfer/wsasap.ledger daneben (beim Server im Ordner dieses Arbeitsplatzes)", "keiner; eines von beiden ist anzugeben", "--db hv/mandant.db"))
        ->type_name("PFAD");
    auto* ledger = befehl.add_option("--ledger", ort->ledger, help("ein Laufbuch an anderer Stelle (etwa im Ausgabeordner des Kontonummern-Formulars)", "keiner; eines von beiden ist anzugeben", "--ledger /srv/sap/wsasap.ledger"))
        ->type_name("DATEI")->excludes(db);
    befehl.add_option("--output-dir", ort->ausgabeOrdner, help("bei einem Mandanten auf einem Datenbankserver: der Ordner dieses Arbeitsplatzes, dessen transfer/ das Laufbuch hält", "der Ordner der Einstellung 350, sonst das Arbeitsverzeichnis", "--output-dir /srv/sap"))
        ->type_name("ORDNER")->excludes(ledger);
    return ort;
}

Ledger readLedgerWithWarnings(const std::string& pfad, const char* befehl)
{
    Ledger buch = readLedger(pfad);
    for (const std::string& warnung : buch.warnungen)
        std::cerr << "zelsap " << befehl << ": Warnung: " << warnung << '\n';
    return buch;
}

} // namespace zelsap::app
