// zelsap export --db PATH [...]: one export without a window, as
// "Exportieren" on the export form runs it.
#include "command.h"
#include "export_lauf.h"

#include "common/runtime_error.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

namespace {

using zelsap::app::ExportOptionen;

constexpr const char* Aufruf =
    "--db PFAD [--objects VON-BIS | --accounts VON-BIS [--output-dir ORDNER]]"
    " [--month MM.JJ | --period MM.JJ-MM.JJ] [--status-month MM.JJJJ]"
    " [--file NAME] [--pdf PFAD | --printer NAME|default] [--answer ja|nein] [--workstation N]"
    " [--[no-]grand-totals] [--[no-]euro] [--[no-]dispatch-address] [--[no-]bsst] [--[no-]leer]"
    " [--[no-]item-numbers] [--[no-]invoice-duplicate]";

int falscherAufruf(const std::string& grund)
{
    std::cerr << "zelsap export: " << grund << "\nAufruf: zelsap export " << Aufruf << '\n';
    return 2;
}

bool teilen(const std::string& text, std::string& links, std::string& rechts)
{
    const auto strich = text.find('-');
    if (strich == std::string::npos)
        return false;
    links = text.substr(0, strich);
    rechts = text.substr(strich + 1);
    return true;
}

std::optional<bool> ExportOptionen::*schalter(const std::string& name)
{
    static const std::map<std::string, std::optional<bool> ExportOptionen::*> schalter = {
        {"grand-totals", &ExportOptionen::gesamtSummen},
        {"euro", &ExportOptionen::euro},
        {"dispatch-address", &ExportOptionen::versandadresse},
        {"bsst", &ExportOptionen::bsst},
        {"leer", &ExportOptionen::leer},
        {"item-numbers", &ExportOptionen::postenNr},
        {"invoice-duplicate", &ExportOptionen::rechnungsDuplikat},
    };
    const auto it = schalter.find(name);
    return it == schalter.end() ? nullptr : it->second;
}

// Fills the options; returns an error text for wrong usage.
std::string lesen(const zelsap::CommandArgs& args, ExportOptionen& o)
{
    bool monat = false;
    bool periode = false;
    bool objekte = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0)
            return "unbekanntes Argument '" + a + "'";
        const std::string name = a.substr(2);
        const bool aus = name.rfind("no-", 0) == 0;
        if (auto feld = schalter(aus ? name.substr(3) : name)) {
            o.*feld = !aus;
            continue;
        }
        if (i + 1 >= args.size())
            return a + " braucht einen Wert";
        const std::string& wert = args[++i];
        if (name == "db") {
            o.db = wert;
        } else if (name == "objects" || name == "accounts") {
            objekte = objekte || name == "objects";
            if (name == "accounts")
                o.formular = zelsap::ExportForm::frmBeSAP;
            if (!teilen(wert, o.vonObjekt, o.bisObjekt))
                o.vonObjekt = o.bisObjekt = wert;
        } else if (name == "output-dir") {
            if (wert.empty())
                return "--output-dir erwartet einen Ordner";
            // Kept in the client's settings, where a relative folder would mean nothing.
            o.ausgabeOrdner = std::filesystem::absolute(wert).string();
        } else if (name == "month") {
            monat = true;
            o.modus = ExportOptionen::Modus::Monat;
            o.monatVon = wert;
        } else if (name == "period") {
            periode = true;
            o.modus = ExportOptionen::Modus::Periode;
            if (!teilen(wert, o.monatVon, o.monatBis))
                return "--period erwartet MM.JJ-MM.JJ";
        } else if (name == "status-month") {
            o.statusMonat = wert;
        } else if (name == "file") {
            if (wert.empty() || wert.find('/') != std::string::npos)
                return "--file erwartet einen Dateinamen ohne Ordner";
            o.datei = wert;
        } else if (name == "pdf") {
            o.pdf = wert;
        } else if (name == "printer") {
            if (wert.empty())
                return "--printer erwartet einen Druckernamen oder default";
            o.drucker = wert;
        } else if (name == "answer") {
            if (wert != "ja" && wert != "nein")
                return "--answer erwartet ja oder nein";
            o.antwortJa = wert == "ja";
        } else if (name == "workstation") {
            char* ende = nullptr;
            const long n = std::strtol(wert.c_str(), &ende, 10);
            if (wert.empty() || *ende != '\0' || n < 0 || n > 9999)
                return "--workstation erwartet eine Zahl von 0 bis 9999";
            o.arbeitsplatz = static_cast<std::int32_t>(n);
        } else {
            return "unbekannte Option '" + a + "'";
        }
    }
    if (o.db.empty())
        return "--db fehlt";
    if (monat && periode)
        return "--month und --period schließen einander aus";
    const bool konten = o.formular == zelsap::ExportForm::frmBeSAP;
    if (objekte && konten)
        return "--objects und --accounts schließen einander aus";
    if (!o.ausgabeOrdner.empty() && !konten)
        return "--output-dir gilt nur mit --accounts";
    if (!o.pdf.empty() && o.drucker)
        return "--pdf und --printer schließen einander aus";
    return {};
}

int runExport(const zelsap::CommandArgs& args)
{
    ExportOptionen o;
    if (const std::string fehler = lesen(args, o); !fehler.empty())
        return falscherAufruf(fehler);
    const zelsap::app::BatchQtApplication qt;
    try {
        const zelsap::app::ExportErgebnis e = zelsap::app::exportAusfuehren(o);
        using Art = zelsap::LaufAusgang::Art;
        // A stopped run still says what it has written; a failed one has
        // written nothing.
        if (e.ausgang.art != Art::NichtGestartet && e.ausgang.art != Art::Fehlgeschlagen)
            zelsap::app::ergebnisMelden(e, std::cout);
        if (e.protokollFehlgeschlagen)
            std::cerr << "zelsap export: das Protokoll wurde nicht gedruckt\n";
        if (e.ausgang.art != Art::Fertig)
            std::cerr << "zelsap export: " << e.ausgang.text() << '\n';
        return zelsap::app::exitStatus(e.ausgang);
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap export: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

const zelsap::CommandRegistration registration{"export", Aufruf, runExport};

} // namespace
