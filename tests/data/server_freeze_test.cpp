// A database server that stops answering (its processes frozen with
// SIGSTOP) never keeps a caller waiting without end: a statement gives up
// after the bound set for it, Ctrl-C ends the wait at once, a new
// connection gives up after its connect time, and each says which server.
// A rollback that gives up so is reported where the transaction was used.
#include "support/shell.h"

#include "common/error_reporter.h"
#include "data/database.h"
#include "data/jet_error.h"
#include "data/transaction.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace zelsap::test {
namespace {

// The script path is fixed at build time through ZELSAP_SOURCE_DIR.
const std::string Script = std::string(ZELSAP_SOURCE_DIR) + "/tests/support/pg_server.sh";

// The server's processes: the postmaster (first line of postmaster.pid) and its children.
std::vector<pid_t> serverProcesses(const std::string& dir)
{
    // The first token of postmaster.pid is the postmaster's process id.
    std::ifstream pidFile(dir + "/data/postmaster.pid");
    pid_t postmaster = 0;
    pidFile >> postmaster;
    std::vector<pid_t> pids;
    // Without a readable pid file the list is empty, so freeze and thaw signal nothing.
    if (postmaster <= 0)
        return pids;
    pids.push_back(postmaster);
    // Only direct children of the postmaster are collected; a process whose parent is one of those
    // children is not.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // A stat line reads "pid (name) state ppid ...", and the name may hold spaces or ')'.
        // Parsing after the last ')' makes "12 (postgres: walwriter) S 10" yield state 'S' and
        // parent 10.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        pid_t parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == postmaster)
            pids.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    }
    return pids;
}

class ServerFreeze : public ::testing::Test {
protected:
    // One server serves every test of the suite; started_ holds its directory, exit status and
    // output.
    static void SetUpTestSuite() { started_ = new test::ServerScriptStart(test::startServerScript(Script, "zelsap-pg-frost")); }
    static void TearDownTestSuite()
    {
        // An empty dir means the server never started, so there is nothing to thaw or stop.
        if (!started_->dir.empty()) {
            // Frozen processes are continued first, so the stop script does not meet stopped
            // processes.
            for (const pid_t pid : serverProcesses(started_->dir))
                ::kill(pid, SIGCONT);
            test::stopServerScript(Script, started_->dir);
        }
        delete started_;
        started_ = nullptr;
    }
    void SetUp() override
    {
        // The script's output is the reason for a failed start, and the port after a successful
        // one.
        if (started_->status != 0)
            GTEST_SKIP() << (started_->output.empty() ? "kein PostgreSQL-Server" : started_->output);
        ::setenv("PGPASSWORD", "zelsap-test", 1);
        ::setenv("ZELSAP_DB_SERVER_TIMEOUT", "3", 1);
    }
    void TearDown() override
    {
        // Thawing here also undoes a freeze in a test that ended early on a failed ASSERT;
        // stopServerWaitsWhen({}) drops the Ctrl-C check a test installed.
        thaw();
        ::unsetenv("ZELSAP_DB_SERVER_TIMEOUT");
        stopServerWaitsWhen({});
    }
    static std::string address(const std::string& parameters = {})
    {
        // The port is taken from the start script's output.
        return "postgresql://zelsap@127.0.0.1:" + started_->output + "/postgres" + parameters;
    }
    static void freeze()
    {
        for (const pid_t pid : serverProcesses(started_->dir))
            ::kill(pid, SIGSTOP);
    }
    static void thaw()
    {
        for (const pid_t pid : serverProcesses(started_->dir))
            ::kill(pid, SIGCONT);
    }
    static RuntimeError failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const RuntimeError& error) {
            return error;
        }
        return RuntimeError(0, "kein Fehler");
    }

    static test::ServerScriptStart* started_;
};

test::ServerScriptStart* ServerFreeze::started_ = nullptr;

TEST_F(ServerFreeze, aStatementGivesUpAfterItsBoundNamingTheServer)
{
    Engine engine;
    Database db = engine.openDatabase(address());
    // The query before the freeze shows the connection works, so the later failure comes from the
    // frozen server.
    ASSERT_EQ(db.openRecordset("SELECT 1 AS n").field("n").asLong(), 1);
    freeze();
    const RuntimeError error = failureOf([&] { db.openRecordset("SELECT 2 AS n"); });
    EXPECT_EQ(error.number(), jet_error::ConnectionFailed) << error.description();
    EXPECT_TRUE(error.stopsRun());
    // The 3 s is the ZELSAP_DB_SERVER_TIMEOUT set in SetUp.
    EXPECT_NE(error.description().find("antwortet seit 3 s nicht"), std::string::npos) << error.description();
    EXPECT_NE(error.description().find("127.0.0.1:" + started_->output), std::string::npos) << error.description();
}

TEST_F(ServerFreeze, ctrlCEndsTheWaitAtOnce)
{
    ::setenv("ZELSAP_DB_SERVER_TIMEOUT", "3600", 1);
    Engine engine;
    // With the bound raised to an hour, only the Ctrl-C check can end the wait within the test.
    Database db = engine.openDatabase(address());
    freeze();
    std::atomic<bool> pressed{false};
    // The wait polls this check; the thread turns it true after 300 ms.
    stopServerWaitsWhen([&] { return pressed.load(); });
    std::thread ctrlC([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pressed = true;
    });
    const RuntimeError error = failureOf([&] { db.execute("CREATE TABLE t (x integer)"); });
    // The thread is joined before pressed and the error leave scope.
    ctrlC.join();
    EXPECT_EQ(error.number(), jet_error::ConnectionFailed) << error.description();
    EXPECT_NE(error.description().find("abgebrochen (Strg+C)"), std::string::npos) << error.description();
    // The connection is given up: the next statement fails at once as well.
    EXPECT_NE(failureOf([&] { db.openRecordset("SELECT 1 AS n"); }).number(), 0);
}

TEST_F(ServerFreeze, aNewConnectionGivesUpAfterItsConnectTime)
{
    freeze();
    Engine engine;
    // The bound comes from connect_timeout in the address, not from the statement timeout.
    const RuntimeError error = failureOf([&] { engine.openDatabase(address("?connect_timeout=2")); });
    EXPECT_EQ(error.number(), jet_error::ConnectionFailed) << error.description();
    EXPECT_NE(error.description().find("antwortet nicht"), std::string::npos) << error.description();
}

TEST_F(ServerFreeze, aRollbackThatGivesUpIsReportedUnderTheLocation)
{
    Engine engine;
    Database db = engine.openDatabase(address());
    RecordingErrorReporter errors;
    {
        // The transaction ends without commit, so its destructor rolls back; the location string
        // is what the reporter records.
        Transaction transaction(db, errors, "Test, in Sammeln");
        ASSERT_EQ(db.openRecordset("SELECT 1 AS n").field("n").asLong(), 1);
    }
    EXPECT_TRUE(errors.entries.empty()) << "a rollback that works is no error";
    {
        Transaction transaction(db, errors, "Test, in Sammeln");
        // The freeze comes before the destructor, so the rollback meets a frozen server and its
        // failure goes to the reporter instead.
        freeze();
    }
    ASSERT_EQ(errors.entries.size(), 1u);
    const RecordingErrorReporter::Entry& entry = errors.entries[0];
    EXPECT_EQ(entry.location, "Test, in Sammeln");
    EXPECT_EQ(entry.number, jet_error::ConnectionFailed);
    // rfind with position 0 is a starts-with check on the description.
    EXPECT_EQ(entry.description.rfind("Die Transaktion konnte nicht zurückgenommen werden: ", 0), 0u) << entry.description;
    EXPECT_NE(entry.description.find("antwortet seit 3 s nicht"), std::string::npos) << entry.description;
}

} // namespace
} // namespace zelsap::test
