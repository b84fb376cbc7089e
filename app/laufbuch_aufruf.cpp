/*
 * Binds --db and --ledger to a shared LaufbuchOrt that the parser fills, so the fields outlive the
 * call. Once parsing is done, pfad() resolves the ledger file from them, and laufbuchMitWarnungen
 * reads it and prints each warning.
 */
#include "laufbuch_aufruf.h"

#include "cli/parser.h"

#include <filesystem>
#include <iostream>

namespace zelsap::app {

using cli::help;

std::string LaufbuchOrt::pfad() const
{
    // Equal emptiness is true both when neither is given and when both are, so exactly one must be
    // set.
    if (db.empty() == laufbuch.empty())
        throw cli::UsageError("--db oder --ledger angeben (eines von beiden)");
    if (!laufbuch.empty())
        return laufbuch;
    // Example: --db hv/mandant.db gives hv/transfer/wsasap.txt made absolute against the working
    // folder, and laufbuchPfadFuer derives the ledger's path from that SAP file path.
    return laufbuchPfadFuer((std::filesystem::absolute(db).parent_path() / "transfer" / "wsasap.txt").string());
}

std::shared_ptr<LaufbuchOrt> laufbuchOptionen(CLI::App& befehl)
{
    auto ort = std::make_shared<LaufbuchOrt>();
    auto* db = befehl.add_option("--db", ort->db, help("die Mandantendatenbank; ihr Laufbuch liegt in transfer/wsasap.ledger daneben", "keiner; eines von beiden ist anzugeben", "--db hv/mandant.db"))
        ->type_name("PFAD");
    befehl.add_option("--ledger", ort->laufbuch, help("ein Laufbuch an anderer Stelle (etwa im Ausgabeordner des Kontonummern-Formulars)", "keiner; eines von beiden ist anzugeben", "--ledger /srv/sap/wsasap.ledger"))
        ->type_name("DATEI")->excludes(db);
    return ort;
}

Laufbuch laufbuchMitWarnungen(const std::string& pfad, const char* befehl)
{
    Laufbuch buch = laufbuchLesen(pfad);
    for (const std::string& warnung : buch.warnungen)
        std::cerr << "zelsap " << befehl << ": Warnung: " << warnung << '\n';
    return buch;
}

} // namespace zelsap::app
