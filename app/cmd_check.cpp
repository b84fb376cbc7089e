// zelsap check --db PATH [...]: what in the client's data would make an
// export of the selection wrong or silently incomplete, before anything is
// written. Exit 0 nothing found, 3 findings listed, 1 the check could not
// run, 2 wrong usage.
#include "selection_options.h"
#include "command.h"
#include "key_file_option.h"

#include "cli/parser.h"
#include "values/letzter_monatstag.h"
#include "values/runtime_error.h"
#include "data/address_redaction.h"
#include "data/client_connection.h"
#include "data/database.h"
#include "dialogs/month_field.h"
#include "export/plausibility_check.h"
#include "data/client_location.h"
#include "export/run_preconditions.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

using zelsap::CheckSelection;
using zelsap::cli::help;

// Accepts the whole text only as a non-negative decimal integer: "12" passes, while "12a", "" and
// "-3" fail, because from_chars must consume every character and the value must not be negative.
bool number(const std::string& text, std::int64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// "VON-BIS" or one number for both; an error text when it is none.
std::string range(const std::string& option, const std::string& text, CheckSelection& a)
{
    // Splits at the first hyphen: "100-200" gives from 100 and to 200, "150" has no hyphen so both
    // ends are 150, and "100-" leaves to empty, which number rejects.
    const auto line = text.find('-');
    const std::string from = text.substr(0, line);
    const std::string to = line == std::string::npos ? from : text.substr(line + 1);
    if (!number(from, a.from) || !number(to, a.to))
        return option + " erwartet VON-BIS aus ganzen Zahlen, nicht '" + text + "'";
    if (a.to < a.from)
        return option + ": BIS ist kleiner als VON";
    return {};
}

std::string period(const std::string& from, const std::string& to, CheckSelection& a)
{
    const auto first = zelsap::monthFieldDate(from);
    auto last = zelsap::monthFieldDate(to);
    // The error quotes whichever text failed; when both fail, only the from text is quoted.
    if (!first || !last)
        return "kein gültiger Monat MM.JJ: '" + (first ? to : from) + "'";
    if (*last < *first)
        return "der Bis-Monat liegt vor dem Von-Monat";
    a.periodeVon = *first;
    // The start is stored as parsed, while the end passes through LetzterMonatsTag first.
    a.periodeBis = zelsap::LetzterMonatsTag(*last);
    return {};
}

// The selection from the options' texts; throws UsageError when one is no
// range or month.
CheckSelection selection(const zelsap::app::SelectionTexts& t)
{
    // The range, month and period steps run in this order, each only while no error has been
    // found. A later step overwrites the mode and dates an earlier one set, so a --period given
    // with --month decides the dates.
    CheckSelection a;
    std::string error;
    if (t.objects || t.accounts) {
        // --accounts wins over --objects when both are given, and only its text is parsed.
        a.art = t.accounts ? CheckSelection::Art::Accounts : CheckSelection::Art::Objects;
        error = range(t.accounts ? "--accounts" : "--objects", t.accounts ? *t.accounts : *t.objects, a);
    }
    if (error.empty() && t.month) {
        a.mode = zelsap::PeriodOption::MonthSelection;
        error = period(*t.month, *t.month, a);
    }
    if (error.empty() && t.period) {
        // Without a hyphen, find gives npos, npos + 1 wraps to 0, and both substr calls return the
        // whole text: "03.24" becomes 03.24 to 03.24.
        const auto line = t.period->find('-');
        a.mode = zelsap::PeriodOption::PeriodRange;
        error = period(t.period->substr(0, line), t.period->substr(line + 1), a);
    }
    if (!error.empty())
        throw zelsap::cli::UsageError(error);
    return a;
}

int runCheck(const std::string& db, const CheckSelection& selection)
{
    try {
        // The location is checked before the engine is made, so a missing file surfaces as error
        // 3024 with its reason through the same catch as the engine's own errors.
        if (const std::string why = zelsap::ClientLocation(db).whyNotThere(); !why.empty())
            throw zelsap::RuntimeError(3024, why);
        zelsap::Engine engine;
        zelsap::Database client = engine.openDatabase(db, false, true, zelsap::connectWithKey(zelsap::databasePassword()));
        // Refused as the export refuses it: the check of such a month would find nothing to check.
        if (const auto refused = zelsap::periodRefusal(client, selection)) {
            std::cerr << "zelsap check: " << *refused << '\n';
            return 1;
        }
        const zelsap::CheckResult result = zelsap::plausibilityCheck(client, selection);
        std::cout << zelsap::checkReport(result);
        // 0 when nothing was found, 3 when findings were printed; a refused period and any
        // RuntimeError give 1.
        return result.findings.empty() ? 0 : 3;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap check: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineCheck(CLI::App& command)
{
    // The options write into shared objects that CLI11 fills during parsing, after this function
    // has returned; the run closure copies the pointers and so keeps the objects alive.
    auto db = std::make_shared<std::string>();
    auto t = std::make_shared<zelsap::app::SelectionTexts>();
    command.add_option("--db", *db, help("die Mandantendatenbank: eine Datei oder postgresql://benutzer@rechner:port/datenbank (Passwort aus PGPASSWORD oder ~/.pgpass)", "keiner, Pflichtangabe", "--db hv/mandant.db"))
        ->type_name("PFAD")->required();
    zelsap::app::addSelectionOptions(command, *t, "Kontonummernbereich aus dem Kontenstamm statt Objekten");
    zelsap::app::keyFileOption(command, "der Mandantendatenbank");
    // The key is checked first, and only a usable key leads to building the selection, which may
    // still throw UsageError from inside the run.
    return [db, t] { return zelsap::app::clientKeyUsable("check", *db) ? runCheck(*db, selection(*t)) : 1; };
}

// A namespace-scope object, so it is constructed before main runs.
const zelsap::CommandRegistration registration{
    "check", "prüft die Daten des Mandanten für eine Auswahl, schreibt nichts", defineCheck};

} // namespace
