#include "selection_options.h"

#include "cli/parser.h"
#include "cli/validators.h"

namespace zelsap::app {

using cli::help;

void addSelectionOptions(CLI::App& befehl, SelectionTexts& t, const std::string& kontenHilfe)
{
    auto* objekte = befehl.add_option("--objects", t.objekte, help("Objektbereich aus ganzen Zahlen, eine Zahl für ein Objekt", "alle Objekte", "--objects 100-250"))
        ->type_name("VON-BIS");
    befehl.add_option("--accounts", t.accounts, help(kontenHilfe, "Objekte", "--accounts 600-699"))
        ->type_name("VON-BIS")->excludes(objekte);
    auto* monat = befehl.add_option("--month", t.monat, help("ein Monat als MM.JJ (JJ 30-99: 1930-1999, 00-29: 2000-2029) oder MM.JJJJ, derselbe Monat", "jedes Objekt für seinen Statusmonat", "--month 03.24"))
        ->type_name("MM.JJ");
    befehl.add_option("--period", t.zeitraum, help("ein Zeitraum von Monaten, jeder Monat als MM.JJ oder MM.JJJJ", "jedes Objekt für seinen Statusmonat", "--period 01.24-03.24"))
        ->type_name("MM.JJ-MM.JJ")->check(cli::monthRange())->excludes(monat);
}

} // namespace zelsap::app
