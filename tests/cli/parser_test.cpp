/*
 * Builds a small program with one export-like command through newParser, addCommand, addSwitch and
 * the validators. Argument lists go to parse with captured output and error streams, and the tests
 * check status and text. No status means parsing may go on; 2 means wrong usage, with a German
 * reason and the usage line on the error stream; 0 means help was printed on standard output. Each
 * case builds its own Program, so bound values never carry over between runs.
 */
#include "cli/parser.h"
#include "cli/validators.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zelsap::test {
using namespace zelsap::cli;
namespace {

// Targets the options write into; euro stays empty unless a switch is given, so a test can tell an
// absent switch from --no-euro.
struct Values {
    std::string db, month, period, outputDir, accounts, statusMonth;
    int workstation = 1;
    std::optional<bool> euro;
};

// No status means parse accepted the arguments and the program would go on.
struct Outcome {
    std::optional<int> status;
    std::string out, err;
};

// A program with one command shaped like zelsap export.
struct Program {
    // The options keep references to the members of v, so a Program must stay where it was built.
    std::unique_ptr<CLI::App> app = newParser("prog", "Ein Programm.");
    Values v;

    Program()
    {
        CLI::App& c = *addCommand(*app, "export", "exportiert");
        c.add_option("--db", v.db, help("die Datenbank", "keiner", "--db a.db"))->type_name("PFAD")->required();
        auto* month = c.add_option("--month", v.month, help("ein Monat", "Statusmonat", "--month 03.24"));
        // Checked against the MM.JJ-MM.JJ form by monthRange, and giving it together with --month
        // is a usage error.
        c.add_option("--period", v.period, help("Monate", "Statusmonat", "--period 01.24-03.24"))
            ->check(monthRange())->excludes(month);
        auto* accounts = c.add_option("--accounts", v.accounts, help("Konten", "keine", "--accounts 1-2"));
        // Accepted only when --accounts is given as well.
        c.add_option("--output-dir", v.outputDir, help("Ordner", "350", "--output-dir x"))->needs(accounts);
        c.add_option("--workstation", v.workstation, help("Platz", "1", "--workstation 2"))
            ->check(wholeNumber(0, 9999));
        // Makes --euro and --no-euro for one optional bool; whichever comes last sets the value.
        addSwitch(c, "euro", v.euro, help("Euro", "-", "-"));
        // monthOfYear both checks and rewrites: 3.2024 is stored as 03.2024, while a leading
        // space, month 13 or a two-digit year is rejected.
        c.add_option("--stand", v.statusMonth, help("Statusmonat", "Mandant", "--stand 03.2024"))
            ->transform(monthOfYear());
    }

    Outcome run(std::vector<std::string> args)
    {
        // parse expects the program name as argv[0]; the pointers in argv stay valid because args
        // lives until parse returns.
        args.insert(args.begin(), "prog");
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        std::ostringstream out, err;
        Outcome o;
        o.status = parse(*app, static_cast<int>(argv.size()), argv.data(), out, err);
        o.out = out.str();
        o.err = err.str();
        return o;
    }
};

TEST(Parser, WrongUsageIsExplainedInGermanWithTheUsageLineAndStatus2)
{
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"export"}, "--db fehlt"},
        {{"export", "--db"}, "--db braucht einen Wert"},
        {{"export", "--db", "a", "--dp", "b"}, "unbekannte Option '--dp' (gemeint ist wohl --db)"},
        {{"export", "--db", "a", "--month=1", "--period", "1-2"}, "--month und --period schließen einander aus"},
        {{"export", "--db", "a", "--period", "01.24"}, "--period erwartet MM.JJ-MM.JJ"},
        {{"export", "--db", "a", "--output-dir", "x"}, "--output-dir gilt nur mit --accounts"},
        {{"export", "--db", "a", "--workstation", "zwei"}, "--workstation erwartet eine Zahl von 0 bis 9999, nicht 'zwei'"},
        {{"export", "--db", "a", "--workstation", "-1"}, "--workstation erwartet eine Zahl von 0 bis 9999, nicht '-1'"},
        {{"export", "--db", "a", "--euro=ja"}, "ein Schalter nimmt keinen Wert"},
        {{"export", "--db", "a", "übrig"}, "unbekanntes Argument 'übrig'"},
        // An empty value is never taken, nor is the next argument taken for it.
        {{"export", "--db", "a", "--month=", "--euro"}, "--month braucht einen Wert"},
        {{"export", "--db=", "a"}, "--db braucht einen Wert"},
        {{"export", "--db", "a", "--month", ""}, "--month braucht einen Wert"},
        {{"exprt"}, "unbekannter Befehl 'exprt' (gemeint ist wohl export)"},
        {{"--versoin"}, "unbekannte Option '--versoin'"},
        {{"export", "--db", "a", "--stand", " 3.2024"},
         "--stand erwartet einen Monat als MM.JJJJ (etwa 03.2024), nicht ' 3.2024'"},
        {{"export", "--db", "a", "--stand", "13.2024"},
         "--stand erwartet einen Monat als MM.JJJJ (etwa 03.2024), nicht '13.2024'"},
        {{"export", "--db", "a", "--stand", "03.24"},
         "--stand erwartet einen Monat als MM.JJJJ (etwa 03.2024), nicht '03.24'"},
    };
    for (const auto& c : cases) {
        Program p;
        const Outcome o = p.run(c.args);
        EXPECT_EQ(o.status, 2) << c.reason;
        // The reason must follow a colon and be followed at once by the usage line, so any extra
        // text after the reason fails the check.
        EXPECT_NE(o.err.find(": " + c.reason + "\nAufruf: prog"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST(Parser, ValuesAreTakenAsGivenAndTheLastOneCounts)
{
    Program p;
    const Outcome o =
        p.run({"export", "--db=-a.db", "--workstation", "7", "--euro", "--no-euro", "--month", "1", "--month", "2"});
    EXPECT_EQ(o.status, std::nullopt) << o.err;
    EXPECT_EQ(p.v.db, "-a.db");
    EXPECT_EQ(p.v.workstation, 7);
    EXPECT_EQ(p.v.euro, false);
    EXPECT_EQ(p.v.month, "2");
    Program q;
    EXPECT_EQ(q.run({"export", "--db", "a", "--no-euro", "--euro"}).status, std::nullopt);
    EXPECT_EQ(q.v.euro, true);
    // One digit for the month is the same month as two.
    for (const char* month : {"3.2024", "03.2024"}) {
        Program r;
        EXPECT_EQ(r.run({"export", "--db", "a", "--stand", month}).status, std::nullopt) << month;
        EXPECT_EQ(r.v.statusMonth, "03.2024");
    }
}

TEST(Parser, HelpGoesToStandardOutputWithOneLinePerOptionAndNeedsNoRequiredOption)
{
    for (const char* flag : {"--help", "-h"}) {
        Program p;
        const Outcome o = p.run({"export", flag});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        // The usage line comes first and shows --db as required, although help alone is accepted
        // without it.
        EXPECT_EQ(o.out.rfind("Aufruf: prog export --db PFAD [OPTIONEN]\n", 0), 0u) << o.out;
        EXPECT_NE(o.out.find("\n  --db PFAD           die Datenbank; Standard: keiner; Beispiel: --db a.db\n"),
                  std::string::npos)
            << o.out;
        EXPECT_NE(o.out.find("\n  --euro, --no-euro "), std::string::npos) << o.out;
    }
    Program p;
    // Help without a command lists the commands under a Befehle heading.
    const Outcome top = p.run({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("Befehle:\n  export"), std::string::npos) << top.out;
}

} // namespace
} // namespace zelsap::test
