// zelsap gui --db PATH [...]: the export form as a window, opened the way
// the host application opens it (ZELSAP_Aufruf with the call parameters).
#include "command.h"
#include "key_file_option.h"
#include "export_run.h"
#include "client_choice.h"

#include "cli/parser.h"
#include "cli/validators.h"
#include "values/runtime_error.h"
#include "component/rdn_zelsap.h"
#include "qt/client_file_dialog.h"
#include "qt/display.h"
#include "qt/forms/qt_form_port.h"
#include "qt/german_translations.h"
#include "qt/qt_message_box.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

using zelsap::cli::help;

// Entry 30 of the host's help-context table is the export form's context.
constexpr std::int16_t HelpContextExport = 30;

struct GuiOptions {
    std::string db;
    std::string statusMonth;
    std::int32_t workstation = 1;
    std::string helpFile;
    bool accounts = false; // the account-number form frmBeSAP (BeSAP_Aufruf)
    bool askDb = false; // without --db, ask for it (started from the desktop menu)
};

// The help page shipped with the program: beside it in the build tree
// (the build copies docs/ there), under share/zelsap when installed.
std::string standardHelp()
{
    const std::filesystem::path program(QCoreApplication::applicationDirPath().toStdString());
    const std::filesystem::path beside = program / "docs" / "zelsap-hilfe.html";
    if (std::filesystem::exists(beside))
        return beside.string();
    return (program.parent_path() / "share" / "zelsap" / "zelsap-hilfe.html").string();
}

// A message shown in its window and written to standard error as well, for
// the one who started the window from a terminal.
class MessageAlsoOnStderr : public zelsap::MessageBoxPort {
public:
    explicit MessageAlsoOnStderr(zelsap::MessageBoxPort& window) : window_(window) {}
    zelsap::MsgResult show(const std::string& text, zelsap::MsgButtons buttons, zelsap::MsgIcon icon,
                           const std::string& title) override
    {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::cerr << "zelsap gui: " << line << '\n';
        return window_.show(text, buttons, icon, title);
    }

private:
    zelsap::MessageBoxPort& window_;
};

// The client database the clerk picks; empty when the dialog is cancelled.
std::string clientDialog()
{
    return zelsap::ClientFileDialog(QDir::homePath()).choose();
}

int runGui(GuiOptions o)
{
    if (o.db.empty() && !o.askDb)
        throw zelsap::cli::UsageError("--db fehlt");
    if (!zelsap::displayAvailable()) {
        std::cerr << "zelsap gui: " << zelsap::noDisplayText() << ".\n"
                     "Das Exportformular braucht eine grafische Oberfläche; ohne Fenster exportiert "
                     "\"zelsap export\".\n";
        return 1;
    }
    int argc = 1;
    char name[] = "zelsap";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    zelsap::loadGermanQtTranslations(app);
    const bool asked = o.db.empty();
    if (!asked && !zelsap::app::clientKeyUsable("gui", o.db))
        return 1;
    // Started from a launcher as often as from a terminal: a client database
    // that does not open is said in a window, and on standard error.
    zelsap::QtMessageBox window;
    MessageAlsoOnStderr messages(window);
    auto choice = asked ? zelsap::app::chooseClient(clientDialog, messages, o.statusMonth, o.workstation)
                             : zelsap::app::openClient(o.db, messages, o.statusMonth, o.workstation);
    if (!choice) {
        if (asked)
            std::cerr << "zelsap gui: keine Mandantendatenbank gewählt\n";
        return 1;
    }
    o.db = choice->db;
    std::vector<zelsap::Variant> parameter = std::move(choice->parameter);
    if (asked && !zelsap::app::clientKeyUsable("gui", o.db))
        return 1;
    try {
        parameter[7] = o.helpFile.empty() ? standardHelp() : o.helpFile;
        parameter[41] = std::int32_t{0};
        parameter[55] = std::int32_t{0}; // printers from the print system, not the registry list
        parameter[58] = std::int32_t{2};
        std::vector<std::int16_t> contexts(201, 0);
        contexts[30] = HelpContextExport;
        parameter[60] = contexts;
        zelsap::QtFormPort forms;
        zelsap::rdnZELSAP component(forms);
        if (o.accounts)
            component.BeSAP_Aufruf(parameter);
        else
            component.ZELSAP_Aufruf(parameter);
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap gui: Fehler " << error.number() << ": " << error.description() << '\n';
        // Started from the menu, nobody reads standard error.
        if (o.askDb)
            zelsap::QtMessageBox().show("Fehler " + std::to_string(error.number()) + ": " + error.description(),
                                        zelsap::MsgButtons::OK, zelsap::MsgIcon::Critical, "SAP Export");
        return 1;
    }
}

zelsap::CommandRun defineGui(CLI::App& command)
{
    auto o = std::make_shared<GuiOptions>();
    command.add_option("--db", o->db, help("die Mandantendatenbank: eine Datei oder postgresql://benutzer@rechner:port/datenbank (Passwort aus PGPASSWORD oder ~/.pgpass)", "keiner, Pflichtangabe außer mit --ask-db", "--db hv/mandant.db"))
        ->type_name("PFAD");
    command.add_flag("--ask-db", o->askDb, help("ohne --db erst nach der Mandantendatenbank fragen (Startmenü)", "aus", "--ask-db"));
    command.add_flag("--accounts", o->accounts, help("das Kontonummern-Formular frmBeSAP statt des Exportformulars", "Exportformular", "--accounts"));
    command.add_option("--status-month", o->statusMonth, help("der Statusmonat des Mandanten, den das Formular erhält", "aus dem Mandantensatz", "--status-month 03.2024"))
        ->type_name("MM.JJJJ")->transform(zelsap::cli::monthOfYear());
    command.add_option("--workstation", o->workstation, help("Arbeitsplatznummer, benennt die Arbeitsdatenbank TEMP/WRK<N>.db", "1", "--workstation 2"))
        ->type_name("N")->check(zelsap::cli::wholeNumber(0, 9999));
    command.add_option("--help-file", o->helpFile, help("die Hilfeseite für F1 und \"?\"", "zelsap-hilfe.html, die mit zelsap kommt", "--help-file hilfe.html"))
        ->type_name("PFAD");
    zelsap::app::keyFileOption(command, "der Mandantendatenbank");
    return [o] { return runGui(*o); };
}

const zelsap::CommandRegistration registration{
    "gui", "öffnet das Exportformular, wie die Hausverwaltung es öffnet", defineGui};

} // namespace
