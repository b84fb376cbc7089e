// A file name with control characters in it is printed with them escaped,
// so that it cannot rewrite the clerk's terminal; the output's own line
// breaks, tabs and the progress line's "clear line" stay as they are.
#include "printable_output.h"
#include "support/files.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zelsap::test {
namespace {

// The first six cases pass through the filter unchanged or have control bytes escaped as \r or
// \xNN. Non-ASCII UTF-8 bytes pass unchanged. The last two cases show that "\r\x1b[K" passes on
// its own, but is escaped like any other control sequence once text follows it.
TEST(PrintableOutput, ControlCharactersAreEscapedTheOutputsOwnAreNot)
{
    const struct {
        std::string written, printed;
    } cases[] = {
        {"SAP-Datei: /a/b.txt\n", "SAP-Datei: /a/b.txt\n"},
        {"Lohnart\t7010\n", "Lohnart\t7010\n"},
        {"rot\x1b[31m.txt", "rot\\x1b[31m.txt"},
        {"zwei\rzeilen", "zwei\\rzeilen"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"Glocke\a\x7f", "Glocke\\x07\\x7f"},
        {"Überlänge äöü €", "Überlänge äöü €"},
        {"\r\x1b[K", "\r\x1b[K"},
        {"\r\x1b[Kx", "\\r\\x1b[Kx"},
    };
    // Each case gets a new target and a new filter, so each comparison sees only that case's
    // bytes; std::flush pushes them through before the check.
    for (const auto& f : cases) {
        std::ostringstream target;
        app::PrintableBuffer filter(target.rdbuf());
        std::ostream out(&filter);
        out << f.written << std::flush;
        EXPECT_EQ(target.str(), f.printed);
    }
    std::ostringstream target;
    app::PrintableBuffer filter(target.rdbuf());
    std::ostream out(&filter);
    // Written one character at a time and checked with no flush, the filtered bytes must already
    // be in target, and a lone ESC is escaped just as it is inside a string.
    out << 'a' << '\x1b' << 'b';
    EXPECT_EQ(target.str(), "a\\x1bb");
}

TEST(PrintableOutput, ACommandNamesAFileWithAnEscapeSequenceEscaped)
{
    const std::filesystem::path dir = freshFolder("app/steuerzeichen");
    const std::string db = (dir / "rot\x1b[31m.db").string();
    // The export fails with status 1. Its message must name the path with ESC shown as \x1b and
    // hold no raw ESC byte.
    const ProgramResult e = zelsap({"export", "--db", db, "--quiet"}, dir);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err.find('\x1b'), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("rot\\x1b[31m.db"), std::string::npos) << e.err;
}

TEST(PrintableOutput, AFileNameWithALineBreakStaysOnItsLine)
{
    // sameLine also escapes the newline and tab that the stream filter lets through, so a name
    // cannot open a line of its own.
    EXPECT_EQ(app::sameLine("a\nSAP-Datei: b\tc.txt"), "a\\nSAP-Datei: b\\tc.txt");
    EXPECT_EQ(app::sameLine("/ü/ä.db"), "/ü/ä.db");

    const std::filesystem::path dir = freshFolder("app/zeilenumbruch");
    // The name holds a newline followed by text that looks like an output line. The confirmation
    // must print it on one line, with the newline written as \n.
    const std::string db = (dir / "m\nSAP-Datei: falsch.db").string();
    const ProgramResult e = zelsap({"init-db", db}, dir);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out, "Mandantendatenbank angelegt: " + (dir / "m").string() + "\\nSAP-Datei: falsch.db\n");
}

} // namespace
} // namespace zelsap::test
