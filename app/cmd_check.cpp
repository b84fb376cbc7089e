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

bool zahl(const std::string& text, std::int64_t& wert)
{
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc() && ende == text.data() + text.size() && wert >= 0;
}

// "VON-BIS" or one number for both; an error text when it is none.
std::string bereich(const std::string& option, const std::string& text, CheckSelection& a)
{
    const auto strich = text.find('-');
    const std::string von = text.substr(0, strich);
    const std::string bis = strich == std::string::npos ? von : text.substr(strich + 1);
    if (!zahl(von, a.von) || !zahl(bis, a.bis))
        return option + " erwartet VON-BIS aus ganzen Zahlen, nicht '" + text + "'";
    if (a.bis < a.von)
        return option + ": BIS ist kleiner als VON";
    return {};
}

std::string periode(const std::string& von, const std::string& bis, CheckSelection& a)
{
    const auto erster = zelsap::monthFieldDate(von);
    auto letzter = zelsap::monthFieldDate(bis);
    if (!erster || !letzter)
        return "kein gültiger Monat MM.JJ: '" + (erster ? bis : von) + "'";
    if (*letzter < *erster)
        return "der Bis-Monat liegt vor dem Von-Monat";
    a.periodeVon = *erster;
    a.periodeBis = zelsap::LetzterMonatsTag(*letzter);
    return {};
}

// The selection from the options' texts; throws UsageError when one is no
// range or month.
CheckSelection auswahl(const zelsap::app::SelectionTexts& t)
{
    CheckSelection a;
    std::string fehler;
    if (t.objekte || t.accounts) {
        a.art = t.accounts ? CheckSelection::Art::Accounts : CheckSelection::Art::Objects;
        fehler = bereich(t.accounts ? "--accounts" : "--objects", t.accounts ? *t.accounts : *t.objekte, a);
    }
    if (fehler.empty() && t.monat) {
        a.modus = zelsap::PeriodOption::MonthSelection;
        fehler = periode(*t.monat, *t.monat, a);
    }
    if (fehler.empty() && t.zeitraum) {
        const auto strich = t.zeitraum->find('-');
        a.modus = zelsap::PeriodOption::PeriodRange;
        fehler = periode(t.zeitraum->substr(0, strich), t.zeitraum->substr(strich + 1), a);
    }
    if (!fehler.empty())
        throw zelsap::cli::UsageError(fehler);
    return a;
}

int runCheck(const std::string& db, const CheckSelection& auswahl)
{
    try {
        if (const std::string why = zelsap::ClientLocation(db).whyNotThere(); !why.empty())
            throw zelsap::RuntimeError(3024, why);
        zelsap::Engine engine;
        zelsap::Database client = engine.openDatabase(db, false, true, zelsap::connectWithKey(zelsap::databasePassword()));
        // Refused as the export refuses it: the check of such a month would find nothing to check.
        if (const auto abgelehnt = zelsap::periodRefusal(client, auswahl)) {
            std::cerr << "zelsap check: " << *abgelehnt << '\n';
            return 1;
        }
        const zelsap::CheckResult ergebnis = zelsap::plausibilityCheck(client, auswahl);
        std::cout << zelsap::checkReport(ergebnis);
        return ergebnis.findings.empty() ? 0 : 3;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap check: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

zelsap::CommandRun defineCheck(CLI::App& befehl)
{
    auto db = std::make_shared<std::string>();
    auto t = std::make_shared<zelsap::app::SelectionTexts>();
    befehl.add_option("--db", *db, help("die Mandantendatenbank: eine Datei oder postgresql://benutzer@rechner:port/datenbank (Passwort aus PGPASSWORD oder ~/.pgpass)", "keiner, Pflichtangabe", "--db hv/mandant.db"))
        ->type_name("PFAD")->required();
    zelsap::app::addSelectionOptions(befehl, *t, "Kontonummernbereich aus dem Kontenstamm statt Objekten");
    zelsap::app::keyFileOption(befehl, "der Mandantendatenbank");
    return [db, t] { return zelsap::app::clientKeyUsable("check", *db) ? runCheck(*db, auswahl(*t)) : 1; };
}

const zelsap::CommandRegistration registration{
    "check", "prüft die Daten des Mandanten für eine Auswahl, schreibt nichts", defineCheck};

} // namespace
