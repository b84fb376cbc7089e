/*
 * Formats CLI11 help in German. make_help assembles the usage, description, positional arguments,
 * option groups, commands and footer. make_group lays out each group so that every option fits on
 * one line, building its left column from make_option_name and make_option_opts.
 */
#include "cli/german_formatter.h"

#include "cli/parser.h"

#include <algorithm>
#include <sstream>

namespace zelsap::cli {

GermanFormatter::GermanFormatter()
{
    // Renames the heading of the positional group to "Argumente".
    label("Positionals", "Argumente");
    column_width(16);
}

std::string GermanFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const
{
    std::ostringstream out;
    out << make_usage(app, name);
    if (!app->get_description().empty())
        out << '\n' << app->get_description() << '\n';
    // The requested mode is ignored: groups and subcommands are always rendered in Normal mode.
    out << make_positionals(app) << make_groups(app, CLI::AppFormatMode::Normal)
        << make_subcommands(app, CLI::AppFormatMode::Normal);
    if (!app->get_footer().empty())
        out << '\n' << app->get_footer() << '\n';
    return out.str();
}

std::string GermanFormatter::make_usage(const CLI::App* app, std::string) const
{
    return "Aufruf: " + usageLine(*app) + '\n';
}

// The description column starts after the longest name of the group, so
// that no option needs a second line.
std::string GermanFormatter::make_group(std::string group, bool is_positional,
                                        std::vector<const CLI::Option*> opts) const
{
    std::size_t width = 0;
    for (const CLI::Option* opt : opts)
        width = std::max(width, make_option_name(opt, is_positional).size() + make_option_opts(opt).size());
    std::ostringstream out;
    out << '\n' << group << ":\n";
    for (const CLI::Option* opt : opts) {
        const std::string left = make_option_name(opt, is_positional) + make_option_opts(opt);
        out << "  " << left << std::string(width - left.size() + 2, ' ') << make_option_desc(opt) << '\n';
    }
    return out.str();
}

std::string GermanFormatter::make_option_name(const CLI::Option* opt, bool is_positional) const
{
    if (is_positional)
        return opt->get_name();
    std::string names;
    for (const std::string& s : opt->get_snames())
        names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : opt->get_lnames())
        names += (names.empty() ? "--" : ", --") + l;
    return names;
}

std::string GermanFormatter::make_option_opts(const CLI::Option* opt) const
{
    // A type size of 0 marks a flag, which shows no value name.
    return opt->get_type_size() == 0 ? std::string() : " " + opt->get_type_name();
}

} // namespace zelsap::cli
