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
    // The Qt application object exists for the whole export and is destroyed when the function
    // returns.
    const zelsap::app::BatchQtApplication qt;
    try {
        const zelsap::app::ExportResult e = zelsap::app::runBatchExport(o);
        using Art = zelsap::RunOutcome::Art;
        // A stopped run still says what it has written; a failed one has
        // written nothing.
        if (e.outcome.art != Art::NotStarted && e.outcome.art != Art::Failed)
            zelsap::app::printResult(e, std::cout);
        if (e.protocolFailed)
            std::cerr << "zelsap export: das Protokoll wurde nicht gedruckt\n";
        if (e.outcome.art != Art::Done)
            std::cerr << "zelsap export: " << e.outcome.text() << '\n';
        // Every outcome, Done included, gets its exit code from exitStatus.
        return zelsap::app::exitStatus(e.outcome);
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap export: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

using zelsap::cli::help;

// Option values that become several fields of the export's options.
struct Texts {
    zelsap::app::SelectionTexts selection;
    // Checked by --answer to be "ja" or "nein"; it becomes answerYes only when the command runs.
    std::string answer = "ja";
    // Stored inverted: progress is !still.
    bool still = false;   // --quiet
};

// "VON-BIS", or one value for both.
void split(const std::string& text, std::string& from, std::string& to)
{
    // "01.24-03.24" gives from 01.24 and to 03.24, "05.24" gives 05.24 for both, and "05.24-"
    // leaves to empty.
    const auto line = text.find('-');
    from = text.substr(0, line);
    to = line == std::string::npos ? from : text.substr(line + 1);
}

const CLI::Validator FileWithoutFolder(
    [](const std::string& value) {
        // An empty returned string means CLI11 accepts the value. An empty name and any name
        // containing a slash are rejected, so the SAP file is named only within transfer.
        return value.empty() || value.find('/') != std::string::npos ? "erwartet einen Dateinamen ohne Ordner" : "";
    },
    "");

constexpr const char* GrandTotalsDefault =
    "wie Einstellung 10, meist aus; ein Lauf (kein Probelauf) setzt sie zu Beginn auf aus";

// A check box of the protocol; neither --NAME nor --no-NAME keeps the
// stored setting.
void box(CLI::App& command, const std::string& name, std::optional<bool>& field, const std::string& was)
{
    // The help example always shows the --no- form, turning the box off.
    zelsap::cli::addSwitch(command, name, field, help(was, "wie zuletzt im Formular gespeichert", "--no-" + name));
}

// The form, range and period the selection options chose.
void takeSelection(const zelsap::app::SelectionTexts& a, ExportOptions& o)
{
    // --accounts selects the account form frmBeSAP, and the range then comes from its text,
    // otherwise from --objects.
    if (a.accounts)
        o.form = zelsap::ExportForm::frmBeSAP;
    if (a.objects || a.accounts)
        split(a.accounts ? *a.accounts : *a.objects, o.fromObject, o.toObject);
    // --month sets only monthFrom and leaves monthTo as it was.
    if (a.month) {
        o.mode = ExportOptions::Mode::Month;
        o.monthFrom = *a.month;
    }
    // Applied after --month, so when both are given the mode is Period and monthFrom comes from
    // the period's first part.
    if (a.period) {
        o.mode = ExportOptions::Mode::Period;
        split(*a.period, o.monthFrom, o.monthTo);
    }
}

zelsap::CommandRun defineExport(CLI::App& command)
{
    // Shared because CLI11 writes into these objects during parsing, after this function has
    // returned; the callback and the run closure copy the pointers.
    auto o = std::make_shared<ExportOptions>();
    auto t = std::make_shared<Texts>();
    command.add_option("--db", o->db, help("die Mandantendatenbank: eine Datei oder postgresql://benutzer@rechner:port/datenbank (Passwort aus PGPASSWORD oder ~/.pgpass)", "keiner, Pflichtangabe", "--db hv/mandant.db"))
        ->type_name("PFAD")->required();
    zelsap::app::addSelectionOptions(command, t->selection, "Kontonummernbereich statt Objekten (Formular frmBeSAP, schreibt Output.txt)");
    command.add_option("--output-dir", o->outputFolder, help("mit --accounts: der Ausgabeordner, bleibt in Einstellung 350 gespeichert; mit einem Mandanten auf einem Server: der Ordner dieses Arbeitsplatzes für transfer/ und TEMP/, nicht gespeichert", "Ordner aus Einstellung 350", "--output-dir /srv/sap"))
        ->type_name("ORDNER")->check(zelsap::cli::notEmpty("einen Ordner"));
    command.add_option("--status-month", o->statusMonth, help("der Statusmonat des Mandanten, den die Komponente erhält", "aus dem Mandantensatz", "--status-month 03.2024"))
        ->type_name("MM.JJJJ")->transform(zelsap::cli::monthOfYear());
    command.add_option("--file", o->file, help("Name der SAP-Datei im Ordner transfer", "wsasap.txt", "--file maerz.txt"))
        ->type_name("NAME")->check(FileWithoutFolder);
    // Kept so that --printer can exclude it; CLI11 then rejects --printer and --pdf together.
    auto* pdf = command.add_option("--pdf", o->pdf, help("das Protokoll als PDF-Datei hierhin", "neben der SAP-Datei, gleicher Name", "--pdf protokoll.pdf"))
        ->type_name("PFAD");
    command.add_option("--printer", o->printer, help("das Protokoll auf diesen CUPS-Drucker statt in eine PDF-Datei", "PDF-Datei", "--printer default"))
        ->type_name("NAME|default")->check(zelsap::cli::notEmpty("einen Druckernamen oder default"))->excludes(pdf);
    command.add_option("--answer", t->answer, help("Antwort auf die Ja/Nein-Fragen des Laufs", "ja (hält an)", "--answer nein"))
        ->type_name("ja|nein")->check(zelsap::cli::oneOf({"ja", "nein"}));
    // Workstation numbers 0 to 9999 are accepted; the help names the work database after N.
    command.add_option("--workstation", o->workstation, help("Arbeitsplatznummer, benennt die Arbeitsdatenbank TEMP/WRK<N>.db", "1", "--workstation 2"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(0, 9999));
    zelsap::app::keyFileOption(command, "der Mandantendatenbank");
    // The box starts as setting 10 has it, and a run stores 0 there: the
    // grand totals are asked for one run at a time.
    zelsap::cli::addSwitch(command, "grand-totals", o->grandTotals,
                           help("Gesamtsummen im Protokoll (\"Gesamt-Summen drucken\"), nur für diesen Lauf",
                                GrandTotalsDefault, "--grand-totals"));
    box(command, "euro", o->euro, "Euro-Ausweis im Protokoll");
    box(command, "dispatch-address", o->shippingAddress, "Versandadresse im Protokoll");
    box(command, "bsst", o->bsst, "Block/Stiege/Stock/Tür separat anführen (im Protokoll)");
    box(command, "leer", o->leer, "auch leere Einheiten im Protokoll");
    box(command, "item-numbers", o->postenNr, "Posten-Nummern im Protokoll");
    box(command, "invoice-duplicate", o->invoiceDuplicate, "Rechnungsduplikat im Protokoll");
    command.add_flag("--dry-run", o->trialRun, help("Probelauf: zählt und druckt wie ein echter Lauf, schreibt aber weder SAP-Datei noch Einstellungen noch Laufbuch; das Protokoll trägt PROBELAUF im Titel", "echter Lauf", "--dry-run"));
    command.add_flag("--control-totals", o->controlTotals, help("eine letzte Protokollseite \"Kontrollsummen\" je Lohnart und aktiv/passiv", "ohne", "--control-totals"));
    command.add_flag("--quiet", t->still, help("kein Fortschritt auf der Standardfehlerausgabe", "Fortschritt während des Laufs", "--quiet"));
    // The folder of a workstation only means something where the client has
    // no folder of its own.
    command.parse_complete_callback([o, t] {
        // Runs once parsing is complete, so it sees --db and --accounts whatever their order. A
        // ValidationError raised here makes CLI11 report the parse as failed, before the run
        // closure is called.
        if (!o->outputFolder.empty() && !t->selection.accounts && zelsap::ClientLocation(o->db).hasFolderBeside())
            throw CLI::ValidationError("--output-dir",
                                       "gilt nur mit --accounts oder einem Mandanten auf einem PostgreSQL-Server");
    });
    return [o, t] {
        // The selection texts become export options only when the command runs, after the check
        // above has passed.
        takeSelection(t->selection, *o);
        // Kept in the client's settings, where a relative folder would mean nothing.
        if (!o->outputFolder.empty())
            o->outputFolder = std::filesystem::absolute(o->outputFolder).string();
        o->answerYes = t->answer == "ja";
        o->progress = !t->still;
        // The key is checked after every option is resolved and before runExport makes the Qt
        // application.
        if (!zelsap::app::clientKeyUsable("export", o->db))
            return 1;
        return runExport(*o);
    };
}

const zelsap::CommandRegistration registration{
    "export", "ein Export ohne Fenster, wie \"Exportieren\" im Exportformular", defineExport};

} // namespace
