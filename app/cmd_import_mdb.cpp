// zelsap import-mdb IN.mdb OUT.db: takes over a client's Access database
// into a new encrypted client database.
#include "command.h"
#include "interrupt_scope.h"
#include "key_file_option.h"

#include "cli/parser.h"
#include "data/client_connection.h"
#include "values/currency.h"
#include "values/format.h"
#include "import/access_import.h"
#include "import/import_error.h"
#include "import/jet_header.h"
#include "import/linked_tables.h"
#include "import/mdb_source.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace {

using zelsap::cli::help;

// The two positional paths, the optional Access password, the extra folders for linked tables, and
// the two flags.
struct Arguments {
    std::string in, out;
    std::optional<std::string> password;
    std::vector<std::string> linkFolders;
    bool onlyClientTables = false;
    // Passed to the import as its replace option, together with onlyClientTables and the database
    // password.
    bool force = false;
};

// The password not given as an option comes from the setting, which keeps
// it out of the process list.
void passwordFromSetting(Arguments& arguments)
{
    // A password given as an option wins; an unset or empty variable leaves the password unset.
    const char* setting = std::getenv("ZELSAP_MDB_PASSWORD");
    if (!arguments.password && setting && *setting)
        arguments.password = setting;
}

class ProgressOnStderr : public zelsap::ImportObserver {
public:
    void tableImported(const std::string& table, std::int64_t rows) override
    {
        std::cerr << "  " << table << ": " << rows << " Zeilen\n";
    }
    // Returns whether InterruptScope has recorded an interrupt, which is what importTables is
    // given to ask.
    bool cancelled() override { return zelsap::app::InterruptScope::interrupted(); }
};

std::string secondsText(std::chrono::steady_clock::duration elapsed)
{
    // The duration is cut to whole milliseconds before it is handed to Currency; the pattern
    // prints two decimals with thousands grouping.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return zelsap::Format(zelsap::Currency::fromRaw(millis * 10), "#,##0.00") + " s";
}

// The password check before anything is read or written.
void openOnlyWithPassword(const zelsap::JetHeader& header, const std::optional<std::string>& password)
{
    // Checked before the password, because this encryption cannot be read even with the right
    // password; the message says how to remove it in Access instead.
    if (header.officeEncryption)
        throw zelsap::ImportError(
            "Die Datei ist mit der Verschlüsselung von Access 2007 oder neuer verschlüsselt und kann hier nicht "
            "gelesen werden, auch nicht mit dem richtigen Kennwort. Bitte die Verschlüsselung in Access entfernen: "
            "die Datei exklusiv öffnen (Datei > Öffnen > Durchsuchen, beim Knopf „Öffnen“ den Pfeil, „Exklusiv "
            "öffnen“), dann Datei > Informationen > „Datenbank entschlüsseln“ und das Kennwort eingeben; danach "
            "die Übernahme wiederholen.");
    // Open and Matches go on. Missing and Wrong throw ImportError, which runImportMdb reports
    // before exiting with 1.
    switch (zelsap::checkPassword(header, password)) {
    case zelsap::PasswordCheck::Missing:
        throw zelsap::ImportError("Die Access-Datei ist mit einem Kennwort geschützt. Bitte das Kennwort mit "
                                  "--mdb-password oder der Einstellung ZELSAP_MDB_PASSWORD angeben.");
    case zelsap::PasswordCheck::Wrong: throw zelsap::ImportError("Das Kennwort der Access-Datei ist falsch.");
    case zelsap::PasswordCheck::Open:
    case zelsap::PasswordCheck::Matches: break;
    }
}

// Every message names the Access file it is about, once.
std::string aboutFile(const std::string& file, const std::string& message)
{
    // A message that already contains the path is returned unchanged; any other gets "„alt.mdb“: "
    // in front, for IN.mdb alt.mdb.
    if (message.find(file) != std::string::npos)
        return message;
    return "„" + file + "“: " + message;
}

int runImportMdb(const Arguments& arguments)
{
    // Taken before any check, so the time printed at the end also covers header reading and
    // linking.
    const auto started = std::chrono::steady_clock::now();
    zelsap::ImportReport report;
    try {
        std::error_code ec;
        // With the error_code overload, equivalent does not throw when OUT.db does not exist yet;
        // it returns false and the import goes on.
        if (std::filesystem::equivalent(arguments.in, arguments.out, ec))
            throw zelsap::ImportError("Quelle und Ziel sind dieselbe Datei.");
        // From here to the end of the try block, the flag read by the lambda below and by
        // ProgressOnStderr comes from this scope.
        zelsap::app::InterruptScope interruptible;
        const zelsap::JetHeader header = zelsap::readJetHeader(arguments.in);
        openOnlyWithPassword(header, arguments.password);
        // Read with load() on each call, so the source readers see the flag's current value.
        const auto interrupted = [] { return zelsap::app::InterruptScope::interrupted().load(); };
        zelsap::MdbSource file(arguments.in, header, interrupted);
        zelsap::LinkedTables source(file, arguments.in, arguments.linkFolders, arguments.password, interrupted);
        ProgressOnStderr progress;
        // The report is assigned only when importTables returns; after an ImportError, the
        // function exits 1 without printing a report.
        report = zelsap::importTables(source, arguments.out,
                                      {zelsap::databasePassword(), arguments.onlyClientTables, arguments.force},
                                      progress);
    } catch (const zelsap::ImportError& error) {
        std::cerr << "zelsap import-mdb: " << aboutFile(arguments.in, error.what()) << '\n';
        return 1;
    }
    for (const std::string& line : zelsap::reportLines(report))
        std::cerr << line << '\n';
    // Tables left out by --only-client-tables are only counted here, not named.
    if (!report.skippedTables.empty())
        std::cerr << report.skippedTables.size() << " weitere Tabellen nicht übernommen (--only-client-tables).\n";
    std::cerr << report.tables.size() << " Tabellen, " << report.totalRows() << " Zeilen aus „" << arguments.in << "“ in "
              << secondsText(std::chrono::steady_clock::now() - started) << " übernommen.\n";
    // A database that was written but is not usable exits 3, not 1, so a script can tell it from a
    // failed import.
    if (!report.usable()) {
        std::cout << "Mandantendatenbank geschrieben, aber für den Export unvollständig: " << arguments.out << '\n';
        return 3;
    }
    std::cout << "Mandantendatenbank übernommen: " << arguments.out << '\n';
    return 0;
}

zelsap::CommandRun defineImportMdb(CLI::App& command)
{
    auto a = std::make_shared<Arguments>();
    command.add_option("IN.mdb", a->in, help("die Access-Datei (Jet 3, Jet 4 oder .accdb)", "keiner, Pflichtangabe", "zelsap import-mdb alt/mandant.mdb neu.db"))
        ->required();
    command.add_option("OUT.db", a->out, help("die neue Mandantendatenbank", "keiner, Pflichtangabe", "zelsap import-mdb alt.mdb hv/mandant.db"))
        ->required();
    command.add_option("--mdb-password", a->password, help("das Kennwort der Access-Datei (besser: Einstellung ZELSAP_MDB_PASSWORD)", "ohne Kennwort", "--mdb-password=geheim"))
        ->type_name("TEXT");
    command.add_option("--link-folder", a->linkFolders, help("ein Ordner, in dem die Dateien verknüpfter Tabellen liegen (mehrfach möglich)", "neben der Access-Datei", "--link-folder=alt/daten"))
        ->type_name("ORDNER");
    command.add_flag("--only-client-tables", a->onlyClientTables, help("nur die Tabellen, die der Export braucht", "alle Tabellen", "--only-client-tables"));
    command.add_flag("--force", a->force, help("ersetzt eine vorhandene OUT.db, erst wenn der Import ganz gelungen ist", "nie ersetzen", "--force"));
    zelsap::app::keyFileOption(command, "der neuen Mandantendatenbank");
    return [a] {
        // The key for the output database is checked before the password setting is read and
        // before anything is opened.
        if (!zelsap::app::clientKeyUsable("import-mdb", a->out))
            return 1;
        // Reads the setting only now, at run time, so it fills in only a password that
        // --mdb-password did not set.
        passwordFromSetting(*a);
        return runImportMdb(*a);
    };
}

const zelsap::CommandRegistration registration{
    "import-mdb", "übernimmt eine Access-Mandantendatenbank in eine neue verschlüsselte", defineImportMdb};

} // namespace
