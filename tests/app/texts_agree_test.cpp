// The help page, the man page, each command's --help and the README state
// some facts each: a default, a file name. Where they state the same one,
// it is taken from the program and looked for in each of them, so that a
// change to one fails here until the others follow.
#include "command.h"

#include "cli/parser.h"
#include "files/output_lock.h"
#include "files/output_pair.h"
#include "files/scratch_file.h"
#include "payroll/ledger.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

std::string read(const char* file)
{
    std::ifstream in(fs::path(ZELSAP_SOURCE_DIR) / file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of blanks and line breaks as one blank.
std::string oneLine(const std::string& text) { return std::regex_replace(text, std::regex(R"(\s+)"), " "); }

// The man page as its reader sees the words: no font changes, "\-" a dash,
// the macro names of the lines gone; its sections kept as lines of their own.
std::vector<std::string> manLines()
{
    static const std::vector<std::string> lines = [] {
        static const std::regex font(R"(\\f[BIRP])");
        static const std::regex dash(R"(\\-)");
        std::istringstream in(read("docs/zelsap.1"));
        std::vector<std::string> readLines;
        for (std::string line; std::getline(in, line);)
            readLines.push_back(std::regex_replace(std::regex_replace(line, font, ""), dash, "-"));
        return readLines;
    }();
    return lines;
}

// A line as the reader sees it: ".IR ./demo ." alternates fonts and joins
// its words ("./demo."), ".I x" and ".B x" show them as they are.
std::string withoutMacro(const std::string& line)
{
    if (line.empty() || line[0] != '.')
        return line;
    const auto leer = line.find(' ');
    if (leer == std::string::npos)
        return {};
    const std::string macro = line.substr(1, leer - 1);
    const std::string rest = line.substr(leer + 1);
    if (macro.size() != 2 || macro == "TP" || macro == "SS" || macro == "SH")
        return rest;
    std::string connected;
    bool inQuote = false;
    for (char c : rest) {
        if (c == '"')
            inQuote = !inQuote;
        else if (c != ' ' || inQuote)
            connected += c;
    }
    return connected;
}

// The text of the entry of `option` under ".SS "zelsap <befehl>"": from its
// tag line to the next entry, macro names and quotes dropped.
std::string manEntry(const std::string& commandName, const std::string& option)
{
    const std::vector<std::string> lines = manLines();
    bool inSection = false;
    bool inEntry = false;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& z = lines[i];
        if (z.rfind(".SS", 0) == 0 || z.rfind(".SH", 0) == 0) {
            if (inEntry)
                break;
            inSection = z == ".SS \"zelsap " + commandName + "\"";
            continue;
        }
        if (!inSection)
            continue;
        if (z.rfind(".TP", 0) == 0) {
            if (inEntry)
                break;
            const std::string tag = i + 1 < lines.size() ? lines[i + 1] : "";
            inEntry = std::regex_search(tag, std::regex("(^|[ \"])" + option + "($|[ \",])"));
            ++i;
            continue;
        }
        if (inEntry)
            text += withoutMacro(z) + " ";
    }
    return oneLine(std::regex_replace(text, std::regex("\""), ""));
}

// "Standard: X." of a man page entry: X.
std::string manStandard(const std::string& entry)
{
    std::smatch m;
    return std::regex_search(entry, m, std::regex(R"(Standard: (.*?)\.( |$))")) ? m[1].str() : "";
}

std::string helpText(const std::string& commandName)
{
    const std::unique_ptr<Parser> parser = buildParser();
    for (const auto& [command, run] : parser->commands)
        if (command->get_name() == commandName)
            return command->help();
    ADD_FAILURE() << "kein Befehl " << commandName;
    return {};
}

// "...; Standard: X; Beispiel: ..." of the --help line of `option`: X.
std::string helpStandard(const std::string& commandName, const std::string& option)
{
    std::istringstream in(helpText(commandName));
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, std::regex("^  (" + option + ")[ ,]")) &&
            std::regex_search(line, m, std::regex("; Standard: (.*); Beispiel: ")))
            return m[1].str();
    }
    ADD_FAILURE() << commandName << " " << option << ": keine Zeile mit Standard";
    return {};
}

TEST(TextsAgree, TheManPageGivesTheDefaultsThatHelpGives)
{
    const std::pair<const char*, const char*> options[] = {
        {"export", "--file"},         {"export", "--workstation"}, {"export", "--grand-totals"},
        {"export", "--status-month"}, {"gui", "--workstation"},    {"gui", "--status-month"},
        {"gui", "--help-file"},       {"diff", "--output-dir"},    {"runs", "--output-dir"},
        {"demo", "ORDNER"},
    };
    for (const auto& [commandName, option] : options) {
        SCOPED_TRACE(std::string(commandName) + " " + option);
        const std::string entry = manEntry(commandName, option);
        ASSERT_FALSE(entry.empty());
        EXPECT_EQ(manStandard(entry), helpStandard(commandName, option)) << entry;
    }
}

// The hidden name a scratch file gets beside `target`, its random part as XXXXXX.
std::string betweenName(const std::string& target)
{
    const fs::path folder = freshFolder("app/texte_zwischen");
    std::string name;
    {
        ScratchFile file((folder / target).string());
        name = fs::path(file.path()).filename().string();
    }
    return name.substr(0, name.size() - 6) + "XXXXXX";
}

TEST(TextsAgree, EveryDocumentNamesTheFilesAsTheProgramNamesThem)
{
    const std::string helpPage = oneLine(read("docs/zelsap-hilfe.html"));
    std::string man;
    for (const std::string& z : manLines())
        man += withoutMacro(z) + " ";
    man = oneLine(man);
    const std::string readme = oneLine(read("README.md"));
    const std::string exportHelp = helpText("export");
    const std::string sap = helpStandard("export", "--file");
    const std::string book = ledgerPathFor("transfer/" + sap);

    enum Document { HelpPage = 1, Man = 2, Readme = 4, Help = 8 };
    const struct {
        std::string name;
        int wo;
    } files[] = {
        {sap, HelpPage | Man | Readme | Help},
        {book, Man},
        {fs::path(book).filename().string(), Readme},
        {stoppedRunPath(sap), HelpPage | Man | Readme},
        {stoppedRunPath(fs::path(sap).replace_extension(".pdf").string()), HelpPage | Man | Readme},
        {stoppedRunPath("lohn.dat"), HelpPage | Man},
        {betweenName(sap), Readme},
        {betweenName("OUT.db"), Man | Readme},
        {fs::path(lockPathFor("OUT.db")).filename().string(), Man | Readme},
    };
    for (const auto& d : files) {
        SCOPED_TRACE(d.name);
        const std::pair<int, const std::string*> texts[] = {
            {HelpPage, &helpPage}, {Man, &man}, {Readme, &readme}, {Help, &exportHelp}};
        for (const auto& [document, text] : texts) {
            if (d.wo & document) {
                EXPECT_NE(text->find(d.name), std::string::npos) << "Dokument " << document;
            }
        }
    }
    // The ledger --db of runs and diff names is the one beside the SAP file.
    for (const char* commandName : {"runs", "diff"}) {
        EXPECT_NE(helpText(commandName).find(book), std::string::npos) << commandName;
        EXPECT_NE(manEntry(commandName, "--db").find(book), std::string::npos) << commandName;
    }
}

} // namespace
} // namespace zelsap::test
