/*
 * Builds CLI11 parsers with shared German conventions and turns each parse outcome into help, a
 * German error with the usage line and exit status 2, or nullopt to go on. germanConventions is
 * applied to the program and to every command that addCommand adds. parse first splits empty
 * "--name=" values, lets CLI11 parse, then looks for empty values and for arguments left over,
 * since allow_extras keeps CLI11 from rejecting those. reason, unknownArgument and nearestName
 * turn each failure into a message.
 */
#include "cli/parser.h"

#include "cli/german_formatter.h"
#include "cli/nearest_name.h"

#include <vector>

namespace zelsap::cli {

namespace {

// Options, help flag and help texts as every parser of ours has them.
void germanConventions(CLI::App& app)
{
    app.formatter(std::make_shared<GermanFormatter>());
    // An option given twice counts with its last value.
    app.option_defaults()->group("Optionen")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_help_flag("-h,--help", "zeigt diese Hilfe und endet (Exit-Status 0)");
    // Unknown arguments are reported by parse() with the nearest known name.
    app.allow_extras();
}

const CLI::Option* given(const CLI::App& command, bool required)
{
    // Returns the first option whose required flag matches and that was not given; reason calls it
    // with true to name the missing required option.
    for (const CLI::Option* opt : command.get_options())
        if (opt->get_required() == required && opt->count() == 0)
            return opt;
    return nullptr;
}

std::string firstExcluded(const CLI::App& command)
{
    // Names the first given option that has a given option among its excludes.
    for (const CLI::Option* opt : command.get_options())
        if (opt->count() > 0)
            for (const CLI::Option* other : opt->get_excludes())
                if (other->count() > 0)
                    return opt->get_name() + " und " + other->get_name() + " schließen einander aus";
    return {};
}

std::string firstNeedWanting(const CLI::App& command)
{
    for (const CLI::Option* opt : command.get_options())
        if (opt->count() > 0)
            for (const CLI::Option* other : opt->get_needs())
                if (other->count() == 0)
                    return opt->get_name() + " gilt nur mit " + other->get_name();
    return {};
}

// CLI11 names the option before a colon: "--db: 1 required PFAD missing".
std::string namedOption(const std::string& message)
{
    // Without a colon, find returns npos and the whole message is kept.
    return message.substr(0, message.find(':'));
}

std::string reason(const CLI::App& command, const CLI::ParseError& e)
{
    // Dispatches on CLI11's error class name; anything unmatched falls back to CLI11's own message
    // in parentheses.
    const std::string kind = e.get_name();
    const std::string message = e.what();
    if (kind == "RequiredError") {
        const CLI::Option* missing = given(command, true);
        return missing ? missing->get_name() + " fehlt" : "Befehl fehlt";
    }
    if (kind == "ExcludesError")
        return firstExcluded(command);
    if (kind == "RequiresError")
        return firstNeedWanting(command);
    if (kind == "ArgumentMismatch")
        return namedOption(message) + " braucht einen Wert";
    // A validator message is reworded as the option's name followed by the validator's own text
    // after ": ", giving for example "--workstation erwartet eine Zahl von ...".
    if (kind == "ValidationError" && message.find(": ") != std::string::npos)
        return namedOption(message) + " " + message.substr(message.find(": ") + 2);
    if (kind == "ConversionError")
        return "ungültiger Wert (" + message + ")";
    return "falscher Aufruf (" + message + ")";
}

std::vector<std::string> commandNames(const CLI::App& app)
{
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({}))
        names.push_back(sub->get_name());
    return names;
}

// An argument that no option, argument or command of `app` took.
std::string unknownArgument(const CLI::App& app, const std::string& argument)
{
    std::string what;
    std::string nearest;
    if (argument.rfind('-', 0) == 0) {
        // An attached value is cut off before lookup: "--eur=1" is matched as "--eur".
        const std::string name = argument.substr(0, argument.find('='));
        what = "unbekannte Option '" + name + "'";
        nearest = nearestName(name, optionNames(app));
    } else if (!app.get_subcommands({}).empty()) {
        what = "unbekannter Befehl '" + argument + "'";
        nearest = nearestName(argument, commandNames(app));
    } else {
        what = "unbekanntes Argument '" + argument + "'";
    }
    return nearest.empty() ? what : what + " (gemeint ist wohl " + nearest + ")";
}

// The first argument left over on the way down to the chosen command.
std::string leftOver(const CLI::App& program)
{
    for (const CLI::App* app = &program;;) {
        // remaining(false) gives only this level's leftovers, so each command is asked on its own
        // on the way down.
        const std::vector<std::string> rest = app->remaining(false);
        if (!rest.empty())
            return unknownArgument(*app, rest.front());
        const std::vector<CLI::App*> chosen = app->get_subcommands();
        if (chosen.empty())
            return {};
        // Follows only the first chosen command at each level.
        app = chosen.front();
    }
}

// "zelsap export": the program's name and the command's.
std::string commandPath(const CLI::App& command)
{
    std::string path = command.get_name();
    for (const CLI::App* parent = command.get_parent(); parent; parent = parent->get_parent())
        path = parent->get_name() + " " + path;
    return path;
}

// "--file=" with nothing after "=": CLI11 would take the next argument as
// its value ("--file= --quiet" naming a file "--quiet"). Split, the option
// gets an empty value, which is then refused.
std::vector<std::string> emptyValuesSplit(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    bool options = true;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Once "--" has been seen, every later argument is copied unchanged, as is argv[0].
        options = options && arg != "--";
        // The size check keeps "--=" itself from being split; a name of at least one letter is
        // needed, as in "--x=".
        if (i > 0 && options && arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.find('=') == arg.size() - 1) {
            args.push_back(arg.substr(0, arg.size() - 1));
            args.emplace_back();
        } else {
            args.push_back(arg);
        }
    }
    return args;
}

// The first option or argument on the way down to the chosen command that
// was given an empty value: never a usable file name, range or number.
std::string givenEmpty(const CLI::App& program)
{
    for (const CLI::App* app = &program; app;) {
        for (const CLI::Option* opt : app->get_options())
            if (opt->get_type_size_max() > 0)
                for (const std::string& value : opt->results())
                    if (value.empty())
                        return opt->get_name();
        const std::vector<CLI::App*> chosen = app->get_subcommands();
        app = chosen.empty() ? nullptr : chosen.front();
    }
    return {};
}

} // namespace

std::unique_ptr<CLI::App> newParser(const std::string& program, const std::string& description)
{
    auto app = std::make_unique<CLI::App>(description, program);
    germanConventions(*app);
    return app;
}

CLI::App* addCommand(CLI::App& program, const std::string& name, const std::string& description)
{
    CLI::App* command = program.add_subcommand(name, description);
    germanConventions(*command);
    command->group("Befehle");
    // The footer names the program, e.g. "man zelsap" for a program named zelsap.
    command->footer("Alles Weitere: man " + program.get_name());
    return command;
}

std::string help(std::string_view what, std::string_view standard, std::string_view example)
{
    return std::string(what) + "; Standard: " + std::string(standard) + "; Beispiel: " + std::string(example);
}

CLI::Option* addSwitch(CLI::App& command, const std::string& name, std::optional<bool>& target,
                       const std::string& description)
{
    // n > 0 turns the switch on and any other count turns it off; with TakeLast the last spelling
    // given decides. target is captured by reference, so it must outlive parsing.
    return command
        .add_flag_function("--" + name + ",!--no-" + name, [&target](std::int64_t n) { target = n > 0; },
                           description)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

const CLI::App& chosenCommand(const CLI::App& program)
{
    const CLI::App* app = &program;
    // Descends through the first parsed subcommand at each level; with no command chosen, the
    // result is the program itself.
    while (!app->get_subcommands().empty())
        app = app->get_subcommands().front();
    return *app;
}

std::optional<int> parse(CLI::App& program, int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // args owns the strings that pointers refer into, so it must stay alive and unchanged until
    // program.parse returns.
    const std::vector<std::string> args = emptyValuesSplit(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& arg : args)
        pointers.push_back(arg.c_str());
    try {
        program.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::CallForHelp&) {
        out << program.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        const CLI::App& command = chosenCommand(program);
        // Errors are reported against the innermost command reached, so the usage line and the
        // help hint fit that command.
        return wrongUsage(command, reason(command, e), err);
    } catch (const std::invalid_argument&) {
        // CLI11 gives up on a value after a switch ("--euro=ja").
        return wrongUsage(chosenCommand(program), "ein Schalter nimmt keinen Wert", err);
    }
    // Empty values are checked before leftovers, so "--file= extra" reports the empty value first.
    if (const std::string empty = givenEmpty(program); !empty.empty())
        return wrongUsage(chosenCommand(program), empty + " braucht einen Wert", err);
    if (const std::string unknown = leftOver(program); !unknown.empty())
        return wrongUsage(chosenCommand(program), unknown, err);
    return std::nullopt;
}

std::string usageLine(const CLI::App& command)
{
    std::string required, positionals;
    bool optional = false;
    for (const CLI::Option* opt : command.get_options()) {
        if (opt->get_positional())
            positionals += opt->get_required() ? " " + opt->get_name() : " [" + opt->get_name() + "]";
        else if (opt->get_required())
            required += " " + opt->get_name() + " " + opt->get_type_name();
        else if (opt != command.get_help_ptr())
            optional = true;
    }
    return commandPath(command) + required + positionals + (optional ? " [OPTIONEN]" : "") +
           (command.get_subcommands({}).empty() ? "" : " BEFEHL");
}

int wrongUsage(const CLI::App& command, const std::string& reason, std::ostream& err)
{
    // Writes three lines: the reason after the command path, the usage line, and the help call.
    err << commandPath(command) << ": " << reason << "\nAufruf: " << usageLine(command)
        << "\nHilfe: " << commandPath(command) << " --help\n";
    return 2;
}

std::vector<std::string> optionNames(const CLI::App& command)
{
    std::vector<std::string> names;
    // Short spellings get one dash and long ones two, in the order CLI11 lists them.
    for (const CLI::Option* opt : command.get_options()) {
        for (const std::string& s : opt->get_snames())
            names.push_back("-" + s);
        for (const std::string& l : opt->get_lnames())
            names.push_back("--" + l);
    }
    return names;
}

} // namespace zelsap::cli
