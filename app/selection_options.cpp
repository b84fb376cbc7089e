/*
 * Registers the four selection options on a command, writing each given text into the caller's
 * SelectionTexts, which must outlive parsing. --accounts excludes --objects, and --period excludes
 * --month.
 */
#include "selection_options.h"

#include "cli/parser.h"
#include "cli/validators.h"

namespace zelsap::app {

using cli::help;

void addSelectionOptions(CLI::App& command, SelectionTexts& t, const std::string& accountsHelp)
{
    auto* objects = command.add_option("--objects", t.objects, help("Objektbereich aus ganzen Zahlen, eine Zahl für ein Objekt", "alle Objekte", "--objects 100-250"))
        ->type_name("VON-BIS");
    command.add_option("--accounts", t.accounts, help(accountsHelp, "Objekte", "--accounts 600-699"))
        ->type_name("VON-BIS")->excludes(objects);
    auto* month = command.add_option("--month", t.month, help("ein Monat als MM.JJ (JJ 30-99: 1930-1999, 00-29: 2000-2029) oder MM.JJJJ, derselbe Monat", "jedes Objekt für seinen Statusmonat", "--month 03.24"))
        ->type_name("MM.JJ");
    // Only --period is checked at parse time, by cli::monthRange; the other three texts are kept
    // as given.
    command.add_option("--period", t.period, help("ein Zeitraum von Monaten, jeder Monat als MM.JJ oder MM.JJJJ", "jedes Objekt für seinen Statusmonat", "--period 01.24-03.24"))
        ->type_name("MM.JJ-MM.JJ")->check(cli::monthRange())->excludes(month);
}

} // namespace zelsap::app
