// zelsap gui --db PATH [...]: the export form as a window, opened the way
// the host application opens it (ZELSAP_Aufruf with the call parameters).
#include "command.h"
#include "export_lauf.h"

#include "common/runtime_error.h"
#include "component/rdn_zelsap.h"
#include "qt/display.h"
#include "qt/forms/qt_form_port.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

constexpr const char* Aufruf =
    "--db PFAD [--accounts] [--status-month MM.JJJJ] [--workstation N] [--help-file PFAD]";

// Entry 30 of the host's help-context table is the export form's context.
constexpr std::int16_t HilfeKontextExport = 30;

struct GuiOptionen {
    std::string db;
    std::string statusMonat;
    std::int32_t arbeitsplatz = 1;
    std::string hilfeDatei;
    bool konten = false; // the account-number form frmBeSAP (BeSAP_Aufruf)
};

int falscherAufruf(const std::string& grund)
{
    std::cerr << "zelsap gui: " << grund << "\nAufruf: zelsap gui " << Aufruf << '\n';
    return 2;
}

// Returns an error text for wrong usage.
std::string lesen(const zelsap::CommandArgs& args, GuiOptionen& o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--accounts") {
            o.konten = true;
            continue;
        }
        if (i + 1 >= args.size())
            return "unbekannte Option oder fehlender Wert: " + a;
        const std::string& wert = args[++i];
        if (a == "--db")
            o.db = wert;
        else if (a == "--status-month")
            o.statusMonat = wert;
        else if (a == "--help-file")
            o.hilfeDatei = wert;
        else if (a == "--workstation") {
            char* ende = nullptr;
            const long n = std::strtol(wert.c_str(), &ende, 10);
            if (wert.empty() || *ende != '\0' || n < 0 || n > 9999)
                return "--workstation erwartet eine Zahl von 0 bis 9999, nicht '" + wert + "'";
            o.arbeitsplatz = static_cast<std::int32_t>(n);
        } else
            return "unbekannte Option: " + a;
    }
    return o.db.empty() ? "--db fehlt" : "";
}

// The help page shipped beside the program (the build copies docs/ there).
std::string standardHilfe()
{
    const std::filesystem::path neben =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "docs" / "zelsap-hilfe.html";
    return neben.string();
}

int runGui(const zelsap::CommandArgs& args)
{
    GuiOptionen o;
    if (const std::string fehler = lesen(args, o); !fehler.empty())
        return falscherAufruf(fehler);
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
    try {
        std::vector<zelsap::Variant> parameter = zelsap::app::aufrufParameterFuer(o.db, o.statusMonat, o.arbeitsplatz);
        parameter[7] = o.hilfeDatei.empty() ? standardHilfe() : o.hilfeDatei;
        parameter[41] = std::int32_t{0};
        parameter[55] = std::int32_t{0}; // printers from the print system, not the registry list
        parameter[58] = std::int32_t{2};
        std::vector<std::int16_t> kontexte(201, 0);
        kontexte[30] = HilfeKontextExport;
        parameter[60] = kontexte;
        zelsap::QtFormPort formen;
        zelsap::rdnZELSAP komponente(formen);
        if (o.konten)
            komponente.BeSAP_Aufruf(parameter);
        else
            komponente.ZELSAP_Aufruf(parameter);
        return 0;
    } catch (const zelsap::RuntimeError& error) {
        std::cerr << "zelsap gui: Fehler " << error.number() << ": " << error.description() << '\n';
        return 1;
    }
}

const zelsap::CommandRegistration registration{"gui", Aufruf, runGui};

} // namespace
