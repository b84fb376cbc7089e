// zelsap export --db PATH [...]: one export without a window, as
// "Exportieren" on the export form runs it.
#include "selection_options.h"
#include "command.h"
#include "key_file_option.h"
#include "export_run.h"

#include "cli/parser.h"
#include "cli/validators.h"
#include "values/runtime_error.h"
#include "data/database.h"
#include "data/client_location.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

using zelsap::ExportOptions;

int runExport(const ExportOptions& o)
{
    const zelsap::app::BatchQtApplication qt;
    try {
        const zelsap::app::ExportResult e = zelsap::app::runBatchExport(o);
        using Art = zelsap::RunOutcome::Art;
        // A stopped run still says what it has written; a failed one has
        // written nothing.
        if (e.outcome.art != Art::NotStarted && e.outcome.art != Art::Failed)
            zelsap::app::printResult(e, std::cout);
        if (e.protokollFehlgeschlagen)
            std::cerr << "zelsap export: das Protokoll wurde nicht gedruckt\n";
        if (e.outcome.art != Art::Done)
            std::cerr << "zelsap export: " << e.outcome.text() << '\n';
        return zelsap::app::exitStatus(e.outcome);
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap export: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

using zelsap::cli::help;

// Option values that become several fields of the export's options.
struct Texts {
    zelsap::app::SelectionTexts auswahl;
    std::string antwort = "ja";
    bool still = false;   // --quiet
};

// "VON-BIS", or one value for both.
void split(const std::string& text, std::string& von, std::string& bis)
{
    const auto strich = text.find('-');
    von = text.substr(0, strich);
    bis = strich == std::string::npos ? von : text.substr(strich + 1);
}

const CLI::Validator FileWithoutFolder(
    [](const std::string& wert) {
        return wert.empty() || wert.find('/') != std::string::npos ? "erwartet einen Dateinamen ohne Ordner" : "";
    },
    "");

constexpr const char* GrandTotalsDefault =
    "wie Einstellung 10, meist aus; ein Lauf (kein Probelauf) setzt sie zu Beginn auf aus";

// A check box of the protocol; neither --NAME nor --no-NAME keeps the
// stored setting.
void box(CLI::App& befehl, const std::string& name, std::optional<bool>& feld, const std::string& was)
{
    zelsap::cli::addSwitch(befehl, name, feld, help(was, "wie zuletzt im Formular gespeichert", "--no-" + name));
}

// The form, range and period the selection options chose.
void takeSelection(const zelsap::app::SelectionTexts& a, ExportOptions& o)
{
    if (a.accounts)
        o.formular = zelsap::ExportForm::frmBeSAP;
    if (a.objekte || a.accounts)
        split(a.accounts ? *a.accounts : *a.objekte, o.vonObjekt, o.bisObjekt);
    if (a.monat) {
        o.modus = ExportOptions::Mode::Month;
        o.monatVon = *a.monat;
    }
    if (a.zeitraum) {
        o.modus = ExportOptions::Mode::Period;
        split(*a.zeitraum, o.monatVon, o.monatBis);
    }
}

zelsap::CommandRun defineExport(CLI::App& befehl)
{
    auto o = std::make_shared<ExportOptions>();
    auto t = std::make_shared<Texts>();
    befehl.add_option("--db", o->db, help("die Mandantendatenbank: eine Datei oder postgresql://benutzer@rechner:port/datenbank (Passwort aus PGPASSWORD oder ~/.pgpass)", "keiner, Pflichtangabe", "--db hv/mandant.db"))
        ->type_name("PFAD")->required();
    zelsap::app::addSelectionOptions(befehl, t->auswahl, "Kontonummernbereich statt Objekten (Formular frmBeSAP, schreibt Output.txt)");
    befehl.add_option("--output-dir", o->ausgabeOrdner, help("mit --accounts: der Ausgabeordner, bleibt in Einstellung 350 gespeichert; mit einem Mandanten auf einem Server: der Ordner dieses Arbeitsplatzes für transfer/ und TEMP/, nicht gespeichert", "Ordner aus Einstellung 350", "--output-dir /srv/sap"))
        ->type_name("ORDNER")->check(zelsap::cli::notEmpty("einen Ordner"));
    befehl.add_option("--status-month", o->statusMonat, help("der Statusmonat des Mandanten, den die Komponente erhält", "aus dem Mandantensatz", "--status-month 03.2024"))
        ->type_name("MM.JJJJ")->transform(zelsap::cli::monthOfYear());
    befehl.add_option("--file", o->datei, help("Name der SAP-Datei im Ordner transfer", "wsasap.txt", "--file maerz.txt"))
        ->type_name("NAME")->check(FileWithoutFolder);
    auto* pdf = befehl.add_option("--pdf", o->pdf, help("das Protokoll als PDF-Datei hierhin", "neben der SAP-Datei, gleicher Name", "--pdf protokoll.pdf"))
        ->type_name("PFAD");
    befehl.add_option("--printer", o->drucker, help("das Protokoll auf diesen CUPS-Drucker statt in eine PDF-Datei", "PDF-Datei", "--printer default"))
        ->type_name("NAME|default")->check(zelsap::cli::notEmpty("einen Druckernamen oder default"))->excludes(pdf);
    befehl.add_option("--answer", t->antwort, help("Antwort auf die Ja/Nein-Fragen des Laufs", "ja (hält an)", "--answer nein"))
        ->type_name("ja|nein")->check(zelsap::cli::oneOf({"ja", "nein"}));
    befehl.add_option("--workstation", o->arbeitsplatz, help("Arbeitsplatznummer, benennt die Arbeitsdatenbank TEMP/WRK<N>.db", "1", "--workstation 2"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(0, 9999));
    zelsap::app::keyFileOption(befehl, "der Mandantendatenbank");
    // The box starts as setting 10 has it, and a run stores 0 there: the
    // grand totals are asked for one run at a time.
    zelsap::cli::addSwitch(befehl, "grand-totals", o->gesamtSummen,
                           help("Gesamtsummen im Protokoll (\"Gesamt-Summen drucken\"), nur für diesen Lauf",
                                GrandTotalsDefault, "--grand-totals"));
    box(befehl, "euro", o->euro, "Euro-Ausweis im Protokoll");
    box(befehl, "dispatch-address", o->versandadresse, "Versandadresse im Protokoll");
    box(befehl, "bsst", o->bsst, "Block/Stiege/Stock/Tür separat anführen (im Protokoll)");
    box(befehl, "leer", o->leer, "auch leere Einheiten im Protokoll");
    box(befehl, "item-numbers", o->postenNr, "Posten-Nummern im Protokoll");
    box(befehl, "invoice-duplicate", o->invoiceDuplicate, "Rechnungsduplikat im Protokoll");
    befehl.add_flag("--dry-run", o->probelauf, help("Probelauf: zählt und druckt wie ein echter Lauf, schreibt aber weder SAP-Datei noch Einstellungen noch Laufbuch; das Protokoll trägt PROBELAUF im Titel", "echter Lauf", "--dry-run"));
    befehl.add_flag("--control-totals", o->controlTotals, help("eine letzte Protokollseite \"Kontrollsummen\" je Lohnart und aktiv/passiv", "ohne", "--control-totals"));
    befehl.add_flag("--quiet", t->still, help("kein Fortschritt auf der Standardfehlerausgabe", "Fortschritt während des Laufs", "--quiet"));
    // The folder of a workstation only means something where the client has
    // no folder of its own.
    befehl.parse_complete_callback([o, t] {
        if (!o->ausgabeOrdner.empty() && !t->auswahl.accounts && zelsap::ClientLocation(o->db).hasFolderBeside())
            throw CLI::ValidationError("--output-dir",
                                       "gilt nur mit --accounts oder einem Mandanten auf einem PostgreSQL-Server");
    });
    return [o, t] {
        takeSelection(t->auswahl, *o);
        // Kept in the client's settings, where a relative folder would mean nothing.
        if (!o->ausgabeOrdner.empty())
            o->ausgabeOrdner = std::filesystem::absolute(o->ausgabeOrdner).string();
        o->antwortJa = t->antwort == "ja";
        o->progress = !t->still;
        if (!zelsap::app::clientKeyUsable("export", o->db))
            return 1;
        return runExport(*o);
    };
}

const zelsap::CommandRegistration registration{
    "export", "ein Export ohne Fenster, wie \"Exportieren\" im Exportformular", defineExport};

} // namespace
