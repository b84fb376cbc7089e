// Progress of zelsap export on standard error: the line, how it stands on a
// terminal and in a log, and the program on a real terminal.
#include "progress_display.h"
#include "support/files.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace zelsap::test {
namespace {

using app::ProgressDisplay;
using namespace std::chrono_literals;

TEST(Progress, LineTellsObjectsUnitsPagesTimeAndTheRest)
{
    struct Case {
        RunProgress stand;
        ProgressDisplay::Clock::duration elapsed;
        const char* line;
    } cases[] = {
        {{500, 12, 1200, 252, 0.025}, 5s, "Objekte 12/500, Einheiten 1.200, Seiten 252, 0:05 vergangen, noch etwa 3:15"},
        // Too early to tell the rest.
        {{500, 0, 3, 1, 0.005}, 1s, "Objekte 0/500, Einheiten 3, Seiten 1, 0:01 vergangen"},
        {{2, 1, 40000, 10500, 0.5}, 3700s + 500ms,
         "Objekte 1/2, Einheiten 40.000, Seiten 10.500, 1:01:40 vergangen, noch etwa 1:01:41"},
        {{2, 2, 10, 3, 1.0}, 61s, "Objekte 2/2, Einheiten 10, Seiten 3, 1:01 vergangen"},
    };
    for (const auto& f : cases)
        EXPECT_EQ(ProgressDisplay::line(f.stand, f.elapsed), f.line);
}

TEST(Progress, OnATerminalTheLineIsRewrittenAndClearedBeforeOtherOutput)
{
    std::ostringstream out;
    std::streambuf* before = out.rdbuf();
    const auto t0 = ProgressDisplay::Clock::now();
    {
        ProgressDisplay display(out, true, t0);
        EXPECT_FALSE(display.due(t0 + 100ms));
        ASSERT_TRUE(display.due(t0 + 300ms));
        display.present({4, 1, 10, 2, 0.25}, t0 + 2s);
        EXPECT_FALSE(display.due(t0 + 2s + 100ms));
        display.present({4, 2, 20, 4, 0.5}, t0 + 4s);
        out << "Fehler 3021: Kein aktueller Datensatz\n";
        display.present({4, 3, 30, 6, 0.75}, t0 + 6s);
    }
    EXPECT_EQ(out.rdbuf(), before);
    EXPECT_EQ(out.str(),
              "\r\x1b[KObjekte 1/4, Einheiten 10, Seiten 2, 0:02 vergangen, noch etwa 0:06"
              "\r\x1b[KObjekte 2/4, Einheiten 20, Seiten 4, 0:04 vergangen, noch etwa 0:04"
              "\r\x1b[KFehler 3021: Kein aktueller Datensatz\n"
              "\r\x1b[KObjekte 3/4, Einheiten 30, Seiten 6, 0:06 vergangen, noch etwa 0:02"
              "\r\x1b[K");
}

TEST(Progress, InALogAPlainLineEveryFewSeconds)
{
    std::ostringstream out;
    const auto t0 = ProgressDisplay::Clock::now();
    ProgressDisplay display(out, false, t0);
    EXPECT_FALSE(display.due(t0 + 4s));
    ASSERT_TRUE(display.due(t0 + 5s));
    display.present({4, 1, 10, 2, 0.25}, t0 + 5s);
    EXPECT_FALSE(display.due(t0 + 9s));
    display.end();
    EXPECT_EQ(out.str(), "Objekte 1/4, Einheiten 10, Seiten 2, 0:05 vergangen, noch etwa 0:15\n");
}

// Runs zelsap with standard error on a terminal; what the terminal got. The
// progress clock moves on by more than the terminal's interval at every
// reading, so that the progress is due at every yield however fast the run.
std::string onOneTerminal(const std::vector<std::string>& args, const std::string& stdoutFile)
{
    int master = -1;
    const pid_t kind = forkpty(&master, nullptr, nullptr, nullptr);
    if (kind < 0)
        return "<forkpty: " + std::string(std::strerror(errno)) + ">";
    if (kind == 0) {
        const int out = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::setenv("ZELSAP_TEST_PROGRESS_STEP_MS", "1000", 1);
        std::vector<char*> argv{const_cast<char*>(ZELSAP_BINARY)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ZELSAP_BINARY, argv.data());
        _exit(127);
    }
    std::string terminal;
    char puffer[4096];
    while (true) {
        const ssize_t n = ::read(master, puffer, sizeof puffer);
        if (n <= 0)
            break; // EIO once the program has closed the terminal
        terminal.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    ::waitpid(kind, &status, 0);
    return terminal;
}

TEST(Progress, ShownOnATerminalAndNotWithQuiet)
{
    ClientFolder m("fortschritt_terminal", "2005-03-31");
    m.employees(20, 40);
    m.close();
    const std::string sum = (m.dir() / "stdout.txt").string();

    const std::string terminal = onOneTerminal({"export", "--db", m.dbPath()}, sum);
    EXPECT_NE(terminal.find("\r\x1b[KObjekte "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("/20, Einheiten "), std::string::npos) << terminal;
    // The line is gone when the run ends; the summary stands as before.
    EXPECT_NE(terminal.find("\r\x1b[K", terminal.rfind("Objekte ")), std::string::npos) << terminal;
    EXPECT_NE(fileBytes(sum).find("Sätze: 800\n"), std::string::npos);
    // The pages of the whole run so far, not the page of the object at hand.
    std::vector<long> pages;
    for (auto at = terminal.find("Seiten "); at != std::string::npos; at = terminal.find("Seiten ", at + 1))
        pages.push_back(std::stol(terminal.substr(at + 7)));
    ASSERT_FALSE(pages.empty()) << terminal;
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end())) << terminal;

    const std::string still = onOneTerminal({"export", "--db", m.dbPath(), "--quiet"}, sum);
    EXPECT_EQ(still.find("Objekte"), std::string::npos) << still;
    EXPECT_NE(fileBytes(sum).find("Sätze: 800\n"), std::string::npos);
}

} // namespace
} // namespace zelsap::test
