/*
 * Checks the command-line conventions shared by the commands. The help of each command, the
 * top-level help and the man page must name exactly the options the parser defines. The version
 * line must show the expected form, and wrong or empty arguments must end with status 2, a reason
 * on standard error and no files written. buildParser supplies the commands, while helpNames and
 * manPageNames pull option names out of help output and the man page source so they can be
 * compared as sets. Messages about wrong places and months must be German, and the benchmark
 * generator runs through a shell in a fresh folder.
 */
#include "command.h"

#include "cli/parser.h"
#include "support/files.h"
#include "support/mdb_test_files.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

Names parserNames(const CLI::App& command)
{
    // The option names as the parser knows them, kept as a set so that order and repeats do not
    // matter.
    const std::vector<std::string> names = cli::optionNames(command);
    return Names(names.begin(), names.end());
}

// The option names in the left column of a help text: "  --euro, --no-euro   ...".
Names helpNames(const std::string& help)
{
    Names names;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        // Only lines starting with two blanks and a dash are option lines.
        if (line.rfind("  -", 0) != 0)
            continue;
        // The left column ends at the first run of three blanks after the indent; without such a
        // run the whole line is scanned. Each word starting with a dash is a name, with a trailing
        // comma cut: '  --euro, --no-euro   text' gives '--euro' and '--no-euro'.
        std::istringstream column(line.substr(0, line.find("   ", 2)));
        for (std::string name; column >> name;)
            if (name[0] == '-')
                names.insert(name.back() == ',' ? name.substr(0, name.size() - 1) : name);
    }
    return names;
}

// The options the man page names under OPTIONEN, per subsection
// (".SS zelsap", ".SS zelsap export", ...): those of the tag lines of .TP.
std::map<std::string, Names> manPageNames()
{
    // The man page is read from the source tree through a path the build defines as a macro, not
    // from an installed copy.
    std::ifstream in(fs::path(ZELSAP_SOURCE_DIR) / "docs" / "zelsap.1");
    std::map<std::string, Names> sections;
    std::string section;
    bool options = false;
    bool tag = false;
    // A name is one or two dashes and a lowercase letter, followed by letters and dashes, and not
    // preceded by a word character or dash, so a hyphen inside a word is not taken. Group 2 is the
    // name.
    const std::regex name(R"((^|[^\w-])(--?[a-z][a-z-]*))");
    for (std::string line; std::getline(in, line);) {
        // Man page source writes dashes as '\-', which is turned back into '-' before matching.
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        // An .SH heading switches option mode on only for OPTIONEN, and an .SS inside it starts a
        // subsection named by its text without quotes.
        if (line.rfind(".SH", 0) == 0)
            options = line.find("OPTIONEN") != std::string::npos;
        else if (options && line.rfind(".SS", 0) == 0)
            section = std::regex_replace(line.substr(4), std::regex("\""), "");
        else if (options && tag)
            for (std::sregex_iterator m(line.begin(), line.end(), name), end; m != end; ++m)
                sections[section].insert((*m)[2]);
        // tag is set on a .TP line and read on the following line, which is the tag line of a .TP
        // paragraph, so only names on tag lines are collected.
        tag = options && line.rfind(".TP", 0) == 0;
    }
    return sections;
}

TEST(CliConventions, HelpOfEveryCommandNamesEveryOptionOfItsParserAndExitsZero)
{
    const fs::path dir = freshFolder("app/cli_hilfe");
    const std::unique_ptr<Parser> parser = buildParser();
    for (const auto& [command, run] : parser->commands) {
        // Both the long and the short help flag must print only to standard output with status 0.
        // The output must list exactly the parser's options and show a default and an example.
        for (const char* flag : {"--help", "-h"}) {
            const ProgramResult e = zelsap({command->get_name(), flag}, dir);
            EXPECT_EQ(e.status, 0) << command->get_name();
            EXPECT_EQ(e.err, "");
            EXPECT_EQ(helpNames(e.out), parserNames(*command)) << e.out;
            EXPECT_NE(e.out.find("Standard: "), std::string::npos);
            EXPECT_NE(e.out.find("Beispiel: "), std::string::npos);
        }
    }
    const ProgramResult top = zelsap({"--help"}, dir);
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(helpNames(top.out), parserNames(*parser->program)) << top.out;
    for (const auto& [command, run] : parser->commands)
        EXPECT_NE(top.out.find("\n  " + command->get_name() + " "), std::string::npos) << command->get_name();
}

TEST(CliConventions, TheManPageNamesTheOptionsOfEveryCommandThatTheParserKnows)
{
    const std::unique_ptr<Parser> parser = buildParser();
    const std::map<std::string, Names> man = manPageNames();
    // Subsections are keyed 'zelsap' for the program and 'zelsap <command>' for each command.
    std::map<std::string, Names> expected = {{"zelsap", parserNames(*parser->program)}};
    for (const auto& [command, run] : parser->commands)
        expected["zelsap " + command->get_name()] = parserNames(*command);
    // The whole maps are compared, so a missing or extra subsection fails as well as a missing
    // option.
    EXPECT_EQ(man, expected);
}

TEST(CliConventions, Version)
{
    const fs::path dir = freshFolder("app/cli_version");
    const ProgramResult version = zelsap({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    // The first line names the program's version and build in parentheses, then the Qt 6 version
    // and the SQLCipher major version.
    EXPECT_TRUE(std::regex_search(version.out, std::regex(R"(^zelsap \d+\.\d+ \(.+\)\nQt 6\.\d+\.\d+\nSQLCipher \d)")))
        << version.out;
}

// Every command's wrong call: status 2, the reason or the command's usage
// line on standard error, nothing on standard output and no file written.
TEST(CliConventions, WrongUsageIsStatusTwoAndSaysWhy)
{
    const fs::path dir = freshFolder("app/cli_aufruf");
    const std::string db = (dir / "demo.db").string();
    ASSERT_EQ(zelsap({"init-db", db, "--demo"}, dir).status, 0);
    // A typo in a command or option gets a suggestion. Everything else wrong must print the usage
    // line: missing values, unknown options, conflicting selections, ranges such as '5-1' and
    // non-range text such as '1 OR 1=1'.
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{}, "Aufruf: zelsap"},
        {{"exprot", "--db", "x.db"}, "unbekannter Befehl 'exprot' (gemeint ist wohl export)"},
        {{"export", "--db", "x.db", "--objekts", "100"}, "unbekannte Option '--objekts' (gemeint ist wohl --objects)"},
        {{"export"}, "Aufruf: zelsap export"},
        {{"export", "--db"}, "Aufruf: zelsap export"},
        {{"export", "--db", "x", "--answer", "vielleicht"}, "Aufruf: zelsap export"},
        {{"export", "--db", "x", "--month", "01.05", "--period", "01.05-02.05"}, "Aufruf: zelsap export"},
        {{"export", "--db", "x", "--bogus", "1"}, "Aufruf: zelsap export"},
        {{"export", "--db", "x", "--accounts", "1-2", "--objects", "1-2"}, "Aufruf: zelsap export"},
        {{"export", "--db", "x", "--output-dir", "/tmp"}, "Aufruf: zelsap export"},
        {{"export", "--db", "x", "--accounts"}, "Aufruf: zelsap export"},
        {{"check"}, "Aufruf: zelsap check"},
        {{"check", "--db", db, "--objects", "1 OR 1=1"}, "Aufruf: zelsap check"},
        {{"check", "--db", db, "--objects", "5-1"}, "Aufruf: zelsap check"},
        {{"check", "--db", db, "--month", "13.05"}, "Aufruf: zelsap check"},
        {{"check", "--db", db, "--objects", "1-2", "--accounts", "1-2"}, "Aufruf: zelsap check"},
        {{"check", "--db", db, "--bogus", "1"}, "Aufruf: zelsap check"},
        {{"gui"}, "--db fehlt"},
        // --accounts takes no value: the account form's call still needs its database.
        {{"gui", "--accounts"}, "--db fehlt"},
        {{"gui", "--db", "x.db", "--workstation", "zwei"}, "Aufruf: zelsap gui"},
        {{"import-mdb"}, "Aufruf: zelsap import-mdb"},
        {{"import-mdb", "a.mdb"}, "Aufruf: zelsap import-mdb"},
        {{"import-mdb", "a.mdb", "b.db", "--gibt-es-nicht"}, "Aufruf: zelsap import-mdb"},
        {{"import-mdb", "a.mdb", "b.db", "--mdb-password"}, "Aufruf: zelsap import-mdb"},
    };
    // The folder listing before the calls is the baseline; only the runner's capture files may
    // differ after them.
    const std::vector<std::string> before = filesIn(dir);
    for (const auto& fall : cases) {
        std::string call;
        for (const auto& a : fall.args)
            call += " " + a;
        SCOPED_TRACE("zelsap" + call);
        const ProgramResult e = zelsap(fall.args, dir);
        EXPECT_EQ(e.status, 2) << e.err;
        EXPECT_NE(e.err.find(fall.said), std::string::npos) << e.err;
        EXPECT_EQ(e.out, "");
    }
    // The runner's own capture files are all that is new.
    std::vector<std::string> after = filesIn(dir);
    // The capture files are removed from both lists, so the comparison holds whether or not the
    // init-db call had already written them.
    std::erase_if(after, [](const std::string& n) { return n == "stdout.txt" || n == "stderr.txt"; });
    std::vector<std::string> expected = before;
    std::erase_if(expected, [](const std::string& n) { return n == "stdout.txt" || n == "stderr.txt"; });
    EXPECT_EQ(after, expected);
}

TEST(CliConventions, AnEmptyValueIsWrongUsageAndWritesNothing)
{
    const fs::path dir = freshFolder("app/cli_leer");
    const std::string db = (dir / "mandant.db").string();
    ASSERT_EQ(zelsap({"init-db", db, "--demo"}, dir).status, 0);
    // The transfer folder exists up front so that after each call it can be checked to be still
    // empty.
    fs::create_directories(dir / "transfer");
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"export", "--db", db, "--file=", "--quiet"}, "--file "},
        {{"export", "--db", db, "--pdf=", "--quiet"}, "--pdf braucht einen Wert"},
        {{"init-db", ""}, "PFAD braucht einen Wert"},
        {{"copy-db", db, ""}, "ZIEL braucht einen Wert"},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.reason);
        const ProgramResult e = zelsap(fall.args, dir);
        EXPECT_EQ(e.status, 2) << e.err;
        EXPECT_NE(e.err.find(fall.reason), std::string::npos) << e.err;
        EXPECT_TRUE(fs::is_empty(dir / "transfer"));
    }
}

// What a command says about a wrong place or value is German and names it;
// Qt's notice about its runtime folder (no XDG_RUNTIME_DIR under cron or
// root) is not among it.
TEST(CliConventions, MessagesOfWrongPlacesAndMonthsAreGermanAndQtKeepsItsNoticeToItself)
{
    const fs::path dir = freshFolder("app/cli_meldungen");
    writeFile(dir / "datei", "x");
    // XDG_RUNTIME_DIR is removed from the environment, the condition under which Qt emits its
    // runtime folder notice; standard error must still hold only the command's own message.
    const ProgramResult file = zelsap({"demo", (dir / "datei").string()}, dir, {"XDG_RUNTIME_DIR"});
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "zelsap demo: " + (dir / "datei").string() +
                             " ist kein Ordner. Bitte einen Ordner angeben; einen, den es nicht gibt, legt die Demo an.\n");
    const ProgramResult demo = zelsap({"demo", (dir / "demo").string()}, dir, {"XDG_RUNTIME_DIR"});
    EXPECT_EQ(demo.status, 0) << demo.err;
    EXPECT_EQ(demo.err, "");
    const std::string db = (dir / "demo" / "mandant.db").string();
    // A leading blank makes the month invalid with status 2, and the message quotes the value as
    // given. A one-digit month such as '3.2024' is accepted.
    const ProgramResult blank = zelsap({"export", "--db", db, "--status-month", " 3.2024", "--quiet"}, dir);
    EXPECT_EQ(blank.status, 2);
    EXPECT_NE(blank.err.find("--status-month erwartet einen Monat als MM.JJJJ (etwa 03.2024), nicht ' 3.2024'"),
              std::string::npos) << blank.err;
    const ProgramResult oneDigit =
        zelsap({"export", "--db", db, "--status-month", "3.2024", "--dry-run", "--quiet"}, dir);
    EXPECT_EQ(oneDigit.status, 0) << oneDigit.err;
}

TEST(CliConventions, TheBenchmarkGeneratorShowsItsHelpAndWritesNothing)
{
    const fs::path dir = freshFolder("app/cli_bench");
    const struct {
        std::string args;
        int status;
    } cases[] = {{"--help", 0}, {"-h", 0}, {"--gibt-es-nicht x.db", 2}, {"x.db --units null", 2}};
    for (const auto& c : cases) {
        // The generator runs through /bin/sh so that it starts inside the fresh folder. $1 is the
        // folder and $2 the generator path, and the case's arguments follow unquoted, so the shell
        // splits them.
        const ProgramResult e = execute(
            "/bin/sh", {"-c", "cd \"$1\" && exec \"$2\" " + c.args, "sh", dir.string(), ZELSAP_BENCH_GEN}, dir);
        EXPECT_EQ(e.status, c.status) << c.args << e.err;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        // Whether the call succeeds or fails, the folder must hold only the runner's two capture
        // files.
        EXPECT_EQ(files, (std::vector<std::string>{"stderr.txt", "stdout.txt"})) << c.args;
    }
}

} // namespace
} // namespace zelsap::test
