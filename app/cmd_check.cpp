// zelsap check --db PATH [...]: what in the client's data would make an
// export of the selection wrong or silently incomplete, before anything is
// written. Exit 0 nothing found, 3 findings listed, 1 the check could not
// run, 2 wrong usage.
#include "command.h"

#include "common/letzter_monatstag.h"
#include "common/runtime_error.h"
#include "data/client_connection.h"
#include "data/database.h"
#include "dialogs/monats_feld.h"
#include "export/plausibilitaet.h"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace {

using zelsap::PruefAuswahl;

constexpr const char* Aufruf = "--db PFAD [--objects VON-BIS | --accounts VON-BIS] [--month MM.JJ | --period MM.JJ-MM.JJ]";

int falscherAufruf(const std::string& grund)
{
    std::cerr << "zelsap check: " << grund << "\nAufruf: zelsap check " << Aufruf << '\n';
    return 2;
}

bool zahl(const std::string& text, std::int64_t& wert)
{
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc() && ende == text.data() + text.size() && wert >= 0;
}

// "VON-BIS" or one number for both; an error text when it is none.
std::string bereich(const std::string& option, const std::string& text, PruefAuswahl& a)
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

std::string periode(const std::string& von, const std::string& bis, PruefAuswahl& a)
{
    const auto erster = zelsap::MonatsFeldDatum(von);
    auto letzter = zelsap::MonatsFeldDatum(bis);
    if (!erster || !letzter)
        return "kein gültiger Monat MM.JJ: '" + (erster ? bis : von) + "'";
    if (*letzter < *erster)
        return "der Bis-Monat liegt vor dem Von-Monat";
    a.periodeVon = *erster;
    a.periodeBis = zelsap::LetzterMonatsTag(*letzter);
    return {};
}

std::string lesen(const zelsap::CommandArgs& args, std::string& db, PruefAuswahl& a)
{
    bool auswahl = false;
    bool zeitraum = false;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (i + 1 >= args.size())
            return name.rfind("--", 0) == 0 ? name + " braucht einen Wert" : "unbekanntes Argument '" + name + "'";
        const std::string& wert = args[i + 1];
        std::string fehler;
        if (name == "--db") {
            db = wert;
        } else if (name == "--objects" || name == "--accounts") {
            if (auswahl)
                return "--objects und --accounts schließen einander aus";
            auswahl = true;
            a.art = name == "--objects" ? PruefAuswahl::Art::Objekte : PruefAuswahl::Art::Konten;
            fehler = bereich(name, wert, a);
        } else if (name == "--month" || name == "--period") {
            if (zeitraum)
                return "--month und --period schließen einander aus";
            zeitraum = true;
            const auto strich = wert.find('-');
            const bool monat = name == "--month";
            if (!monat && strich == std::string::npos)
                return "--period erwartet MM.JJ-MM.JJ";
            a.modus = monat ? zelsap::PeriodenOption::Monatsauswahl : zelsap::PeriodenOption::Periodenauswahl;
            fehler = monat ? periode(wert, wert, a) : periode(wert.substr(0, strich), wert.substr(strich + 1), a);
        } else {
            return "unbekannte Option '" + name + "'";
        }
        if (!fehler.empty())
            return fehler;
    }
    return db.empty() ? "--db fehlt" : std::string();
}

int runCheck(const zelsap::CommandArgs& args)
{
    std::string db;
    PruefAuswahl auswahl;
    if (const std::string fehler = lesen(args, db, auswahl); !fehler.empty())
        return falscherAufruf(fehler);
    try {
        if (!std::filesystem::exists(db))
            throw zelsap::RuntimeError(3024, "Datei nicht gefunden: " + db);
        zelsap::Engine engine;
        zelsap::Database client = engine.openDatabase(db, false, true, ";pwd=" + zelsap::databasePassword());
        const zelsap::PruefErgebnis ergebnis = zelsap::Plausibilitaet(client, auswahl);
        std::cout << zelsap::pruefBericht(ergebnis);
        return ergebnis.befunde.empty() ? 0 : 3;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap check: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

const zelsap::CommandRegistration registration{"check", Aufruf, runCheck};

} // namespace
