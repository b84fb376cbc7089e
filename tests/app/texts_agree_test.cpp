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

std::string read(const char* datei)
{
    std::ifstream in(fs::path(ZELSAP_SOURCE_DIR) / datei);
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
        static const std::regex schrift(R"(\\f[BIRP])");
        static const std::regex strich(R"(\\-)");
        std::istringstream in(read("docs/zelsap.1"));
        std::vector<std::string> gelesen;
        for (std::string zeile; std::getline(in, zeile);)
            gelesen.push_back(std::regex_replace(std::regex_replace(zeile, schrift, ""), strich, "-"));
        return gelesen;
    }();
    return lines;
}

// A line as the reader sees it: ".IR ./demo ." alternates fonts and joins
// its words ("./demo."), ".I x" and ".B x" show them as they are.
std::string withoutMacro(const std::string& zeile)
{
    if (zeile.empty() || zeile[0] != '.')
        return zeile;
    const auto leer = zeile.find(' ');
    if (leer == std::string::npos)
        return {};
    const std::string makro = zeile.substr(1, leer - 1);
    const std::string rest = zeile.substr(leer + 1);
    if (makro.size() != 2 || makro == "TP" || makro == "SS" || makro == "SH")
        return rest;
    std::string connected;
    bool inAnfuehrung = false;
    for (char c : rest) {
        if (c == '"')
            inAnfuehrung = !inAnfuehrung;
        else if (c != ' ' || inAnfuehrung)
            connected += c;
    }
    return connected;
}

// The text of the entry of `option` under ".SS "zelsap <befehl>"": from its
// tag line to the next entry, macro names and quotes dropped.
std::string manEntry(const std::string& befehl, const std::string& option)
{
    const std::vector<std::string> lines = manLines();
    bool imAbschnitt = false;
    bool imEintrag = false;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& z = lines[i];
        if (z.rfind(".SS", 0) == 0 || z.rfind(".SH", 0) == 0) {
            if (imEintrag)
                break;
            imAbschnitt = z == ".SS \"zelsap " + befehl + "\"";
            continue;
        }
        if (!imAbschnitt)
            continue;
        if (z.rfind(".TP", 0) == 0) {
            if (imEintrag)
                break;
            const std::string tag = i + 1 < lines.size() ? lines[i + 1] : "";
            imEintrag = std::regex_search(tag, std::regex("(^|[ \"])" + option + "($|[ \",])"));
            ++i;
            continue;
        }
        if (imEintrag)
            text += withoutMacro(z) + " ";
    }
    return oneLine(std::regex_replace(text, std::regex("\""), ""));
}

// "Standard: X." of a man page entry: X.
std::string manStandard(const std::string& eintrag)
{
    std::smatch m;
    return std::regex_search(eintrag, m, std::regex(R"(Standard: (.*?)\.( |$))")) ? m[1].str() : "";
}

std::string helpText(const std::string& befehl)
{
    const std::unique_ptr<Parser> parser = buildParser();
    for (const auto& [command, run] : parser->commands)
        if (command->get_name() == befehl)
            return command->help();
    ADD_FAILURE() << "kein Befehl " << befehl;
    return {};
}

// "...; Standard: X; Beispiel: ..." of the --help line of `option`: X.
std::string helpStandard(const std::string& befehl, const std::string& option)
{
    std::istringstream in(helpText(befehl));
    for (std::string zeile; std::getline(in, zeile);) {
        std::smatch m;
        if (std::regex_search(zeile, std::regex("^  (" + option + ")[ ,]")) &&
            std::regex_search(zeile, m, std::regex("; Standard: (.*); Beispiel: ")))
            return m[1].str();
    }
    ADD_FAILURE() << befehl << " " << option << ": keine Zeile mit Standard";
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
    for (const auto& [befehl, option] : options) {
        SCOPED_TRACE(std::string(befehl) + " " + option);
        const std::string eintrag = manEntry(befehl, option);
        ASSERT_FALSE(eintrag.empty());
        EXPECT_EQ(manStandard(eintrag), helpStandard(befehl, option)) << eintrag;
    }
}

// The hidden name a scratch file gets beside `ziel`, its random part as XXXXXX.
std::string betweenName(const std::string& ziel)
{
    const fs::path ordner = freshFolder("app/texte_zwischen");
    std::string name;
    {
        ScratchFile datei((ordner / ziel).string());
        name = fs::path(datei.path()).filename().string();
    }
    return name.substr(0, name.size() - 6) + "XXXXXX";
}

TEST(TextsAgree, EveryDocumentNamesTheFilesAsTheProgramNamesThem)
{
    const std::string hilfeSeite = oneLine(read("docs/zelsap-hilfe.html"));
    std::string man;
    for (const std::string& z : manLines())
        man += withoutMacro(z) + " ";
    man = oneLine(man);
    const std::string readme = oneLine(read("README.md"));
    const std::string exportHilfe = helpText("export");
    const std::string sap = helpStandard("export", "--file");
    const std::string buch = ledgerPathFor("transfer/" + sap);

    enum Document { HelpPage = 1, Man = 2, Readme = 4, Help = 8 };
    const struct {
        std::string name;
        int wo;
    } dateien[] = {
        {sap, HelpPage | Man | Readme | Help},
        {buch, Man},
        {fs::path(buch).filename().string(), Readme},
        {stoppedRunPath(sap), HelpPage | Man | Readme},
        {stoppedRunPath(fs::path(sap).replace_extension(".pdf").string()), HelpPage | Man | Readme},
        {stoppedRunPath("lohn.dat"), HelpPage | Man},
        {betweenName(sap), Readme},
        {betweenName("OUT.db"), Man | Readme},
        {fs::path(lockPathFor("OUT.db")).filename().string(), Man | Readme},
    };
    for (const auto& d : dateien) {
        SCOPED_TRACE(d.name);
        const std::pair<int, const std::string*> texte[] = {
            {HelpPage, &hilfeSeite}, {Man, &man}, {Readme, &readme}, {Help, &exportHilfe}};
        for (const auto& [dokument, text] : texte) {
            if (d.wo & dokument) {
                EXPECT_NE(text->find(d.name), std::string::npos) << "Dokument " << dokument;
            }
        }
    }
    // The ledger --db of runs and diff names is the one beside the SAP file.
    for (const char* befehl : {"runs", "diff"}) {
        EXPECT_NE(helpText(befehl).find(buch), std::string::npos) << befehl;
        EXPECT_NE(manEntry(befehl, "--db").find(buch), std::string::npos) << befehl;
    }
}

} // namespace
} // namespace zelsap::test
