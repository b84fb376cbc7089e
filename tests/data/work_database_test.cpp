// The work database beside the client database: created where missing,
// replaced where broken, reused where valid, and another name when a run
// of another process holds it.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/jet_error.h"
#include "data/sql_connection.h"
#include "data/work_database.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Another process that holds a work database open for a run until destroyed.
class RunInOtherProcess {
public:
    // Runs in a child process, with two pipes. The child reports on `ready` whether it holds the
    // database ('o') or failed ('f'), then blocks reading `release` until the parent closes its
    // end.
    explicit RunInOtherProcess(const std::string& path)
    {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        // The child creates an empty file if none exists, opens it as a work database and keeps
        // that open while it waits. _exit ends it without running the atexit handlers and static
        // destructors it shares with the parent.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char answer = 'f';
            try {
                Engine engine;
                if (!fs::exists(path))
                    engine.createDatabase(path).close();
                Database db = openWorkDatabase(engine, path);
                db.execute("CREATE TABLE IF NOT EXISTS Lauf (x Integer)");
                answer = 'o';
                (void)::write(ready[1], &answer, 1);
                char c;
                (void)::read(release[0], &c, 1);
            } catch (...) {
                (void)::write(ready[1], &answer, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char c = 0;
        // held_ is true only if the child said 'o'. A child that died before writing makes read
        // return 0, which counts as not held.
        held_ = ::read(ready[0], &c, 1) == 1 && c == 'o';
        ::close(ready[0]);
    }
    // Closing the write end lets the child finish, and waitpid reaps it so the file is free before
    // the test goes on. Waiting first would block forever.
    ~RunInOtherProcess()
    {
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// SetUp gives parameter 4 the connect prefix and parameter 53 the number 7, which becomes the 7 in
// WRK7.db.
class WorkDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        state.gAufrufParameter[4] = Variant("Access 2000;");
        state.gAufrufParameter[53] = Variant(std::int16_t{7});
    }

    // Runs the form's check on the shared state, which sets gWorkDbPfad or reports through the
    // messages.
    void check() { WorkDbsCheckAnlegen(state, engine, reporter, messages); }
    // Keeps the client file's bytes so that tests can show the check never writes to it.
    void useClient(const std::string& path)
    {
        state.gDbName = path;
        clientBytes = test::fileBytes(path);
    }

    Engine engine;
    SharedState state;
    RecordingErrorReporter reporter;
    ScriptedMessageBox messages;
    std::string dir, clientBytes;
};

TEST_F(WorkDatabase, pathIsBesideTheClientDatabase)
{
    EXPECT_EQ(workDatabasePath("/daten/M001.db", 7), "/daten/TEMP/WRK7.db");
    EXPECT_EQ(workDatabasePath("/daten/mandanten/Huber.db", 12), "/daten/mandanten/TEMP/WRK12.db");
    // A bare file name puts TEMP under the current directory.
    EXPECT_EQ(workDatabasePath("M001.db", 0), "./TEMP/WRK0.db");
}

TEST_F(WorkDatabase, missingFoldersAreCreatedLevelByLevel)
{
    // Only "a" exists, so b, c and TEMP must all be made.
    fs::create_directories(dir + "/a");
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    check();
    EXPECT_EQ(state.gWorkDbPfad, dir + "/TEMP/WRK7.db");
    EXPECT_TRUE(WorkDbOeffnenTest(engine, state.gWorkDbPfad));

    // A client path whose own folders are missing too.
    state.gDbName = dir + "/a/b/c/M002.db";
    check();
    EXPECT_EQ(state.gWorkDbPfad, dir + "/a/b/c/TEMP/WRK7.db");
    EXPECT_TRUE(WorkDbOeffnenTest(engine, state.gWorkDbPfad));
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(test::fileBytes(dir + "/M001.db"), clientBytes);

    // No client database: nothing is made anywhere.
    state.gDbName.clear();
    state.gWorkDbPfad.clear();
    check();
    EXPECT_TRUE(state.gWorkDbPfad.empty());
    EXPECT_FALSE(fs::exists("TEMP"));
}

TEST_F(WorkDatabase, validOneIsReusedABrokenOneReplaced)
{
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    check();
    {
        Database work = openWorkDatabase(engine, state.gWorkDbPfad);
        work.execute("CREATE TABLE Vorhanden (x Integer)");
    }
    check();
    EXPECT_NO_THROW(engine.openDatabase(state.gWorkDbPfad).openRecordset("SELECT * FROM Vorhanden"));

    // Another connect prefix always starts afresh.
    state.gAufrufParameter[4] = Variant("Access;");
    check();
    EXPECT_THROW(engine.openDatabase(state.gWorkDbPfad).openRecordset("SELECT * FROM Vorhanden"), RuntimeError);

    state.gAufrufParameter[4] = Variant("Access 2000;");
    // Content that is no database at all is replaced under the same name.
    test::writeFile(state.gWorkDbPfad, "zerstört");
    check();
    EXPECT_EQ(state.gWorkDbPfad, dir + "/TEMP/WRK7.db");
    EXPECT_TRUE(WorkDbOeffnenTest(engine, state.gWorkDbPfad));
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(test::fileBytes(dir + "/M001.db"), clientBytes);
}

// A run that died in the middle of a write leaves the file damaged (its
// journal was in memory): the next run starts from an empty one.
TEST_F(WorkDatabase, aDamagedOneIsMadeAnewWhenTheRunOpensIt)
{
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    check();
    {
        Database work = openWorkDatabase(engine, state.gWorkDbPfad);
        work.execute("CREATE TABLE ZliVorschreibungen (x Text)");
        // Fifty rows of 200 characters make the file longer than three 4096-byte pages, so page 1
        // can be overwritten without touching the header page.
        for (int i = 0; i < 50; ++i)
            work.execute("INSERT INTO ZliVorschreibungen VALUES ('" + std::string(200, 'x') + "')");
    }
    std::string bytes = test::fileBytes(state.gWorkDbPfad);
    ASSERT_GT(bytes.size(), 3u * 4096);
    bytes.replace(4096, 4096, std::string(4096, '\x5a')); // the table's first page
    test::writeFile(state.gWorkDbPfad, bytes);

    // Opening finds the damage and starts from an empty database. The old table is gone, and a new
    // one can be made.
    Database work = openWorkDatabase(engine, state.gWorkDbPfad);
    EXPECT_TRUE(embeddedConnection(work).isWhole());
    EXPECT_THROW(work.execute("DROP TABLE ZliVorschreibungen"), RuntimeError); // gone, not damaged
    EXPECT_NO_THROW(work.execute("CREATE TABLE ZliVorschreibungen (x Text)"));
}

// It holds the client's data while a run lasts: readable by its owner only,
// and gone when the run ends.
TEST_F(WorkDatabase, onlyItsOwnerReadsItAndTheRunRemovesIt)
{
    // Masks off everything but the permission bits.
    const auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    check();
    EXPECT_EQ(mode(state.gWorkDbPfad), fs::perms::owner_read | fs::perms::owner_write);
    // Widened by hand, so the next assertion shows that opening narrows the mode back to owner
    // only.
    fs::permissions(state.gWorkDbPfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::others_read);
    Database work = openWorkDatabase(engine, state.gWorkDbPfad);
    EXPECT_EQ(mode(state.gWorkDbPfad), fs::perms::owner_read | fs::perms::owner_write);
    work.execute("CREATE TABLE ZliVorschreibungen (x Text)");
    // Closes and deletes the file. A later open must make a new one with the same narrow mode.
    closeAndRemoveWorkDatabase(work);
    EXPECT_FALSE(work.isOpen());
    EXPECT_FALSE(fs::exists(state.gWorkDbPfad));

    // The next run of the same form makes it anew.
    Database next = openWorkDatabase(engine, state.gWorkDbPfad);
    EXPECT_NO_THROW(next.execute("CREATE TABLE ZliVorschreibungen (x Text)"));
    EXPECT_EQ(mode(state.gWorkDbPfad), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(WorkDatabase, aFolderThatCannotBeMadeIsSaid)
{
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    test::writeFile(dir + "/TEMP", "eine Datei, wo der Ordner hingehört");
    check();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Datei konnte nicht erstellt werden..."});
    EXPECT_EQ(test::fileBytes(dir + "/TEMP"), "eine Datei, wo der Ordner hingehört");
    EXPECT_EQ(test::fileBytes(dir + "/M001.db"), clientBytes);
}

// The client's folder is shared: a link put at the work database's name,
// or in place of TEMP/, never sends the tenants' lines elsewhere.
TEST_F(WorkDatabase, aLinkUnderTempIsNeverFollowed)
{
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    const std::string victim = dir + "/opfer.db";
    engine.createDatabase(victim).close();
    // Group-readable, so that any change the work database code makes to this file's mode would
    // show.
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string victimBytes = test::fileBytes(victim);
    const std::string work = dir + "/TEMP/WRK7.db";
    fs::create_directories(dir + "/TEMP");

    // A link at the work database's own name must be refused on open. The linked-to file's bytes
    // and mode must stay as they were.
    fs::create_symlink(victim, work);
    try {
        Database db = openWorkDatabase(engine, work);
        db.execute("CREATE TABLE ZliVorschreibungen (x Text)");
        ADD_FAILURE() << "opened through the link";
    } catch (const RuntimeError& error) {
        EXPECT_NE(error.description().find("symbolischer Link"), std::string::npos) << error.description();
    }
    EXPECT_FALSE(WorkDbOeffnenTest(engine, work));
    EXPECT_EQ(test::fileBytes(victim), victimBytes);
    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link to nothing: taken away and a file of the run's own made.
    fs::remove(work);
    // A link to nothing is replaced by a real file, and its target is never created.
    fs::create_symlink(dir + "/neu.db", work);
    openWorkDatabase(engine, work).execute("CREATE TABLE ZliVorschreibungen (x Text)");
    EXPECT_FALSE(fs::is_symlink(work));
    EXPECT_FALSE(fs::exists(dir + "/neu.db"));
    fs::remove(work);
    fs::create_symlink(victim, work);

    // The form's check replaces the link by a file of its own; the target stays.
    check();
    EXPECT_FALSE(fs::is_symlink(work));
    EXPECT_TRUE(WorkDbOeffnenTest(engine, work));
    EXPECT_EQ(test::fileBytes(victim), victimBytes);

    // TEMP/ itself a link to another folder: refused, nothing made there.
    fs::remove_all(dir + "/TEMP");
    fs::create_directories(dir + "/anderswo");
    // TEMP itself links to another folder. The check must create nothing there, and opening must
    // be refused.
    fs::create_directory_symlink(dir + "/anderswo", dir + "/TEMP");
    check();
    EXPECT_TRUE(fs::is_empty(dir + "/anderswo"));
    try {
        openWorkDatabase(engine, work);
        ADD_FAILURE() << "opened in a linked folder";
    } catch (const RuntimeError& error) {
        EXPECT_NE(error.description().find("symbolischer Link"), std::string::npos) << error.description();
    }
    EXPECT_TRUE(fs::is_empty(dir + "/anderswo"));
    EXPECT_EQ(test::fileBytes(dir + "/M001.db"), clientBytes);
}

TEST_F(WorkDatabase, oneInUseByAnotherRunLeadsToTheAlternativeNames)
{
    useClient(test::makeFixtureDb(engine, dir + "/M001.db"));
    fs::create_directories(dir + "/TEMP");
    const std::string usual = dir + "/TEMP/WRK7.db";
    RunInOtherProcess other(usual);
    ASSERT_TRUE(other.held());
    const std::string othersBytes = test::fileBytes(usual);

    // The file held by the other process fails the open test, so the check must pick another name.
    EXPECT_FALSE(WorkDbOeffnenTest(engine, usual));
    check();
    // Each name held by another run moves to the next alternative, here from 7 to 17 to 27, and
    // the held file is left untouched.
    EXPECT_EQ(state.gWorkDbPfad, dir + "/TEMP/WRK17.db");
    EXPECT_TRUE(WorkDbOeffnenTest(engine, state.gWorkDbPfad));
    EXPECT_EQ(test::fileBytes(usual), othersBytes);
    try {
        openWorkDatabase(engine, usual);
        ADD_FAILURE() << "a work database in use opened for a second run";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::ExclusiveInUse);
    }
    {
        RunInOtherProcess second(dir + "/TEMP/WRK17.db");
        ASSERT_TRUE(second.held());
        check();
        EXPECT_EQ(state.gWorkDbPfad, dir + "/TEMP/WRK27.db");
    }
    // Falling back to another name raises no report or message.
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(test::fileBytes(dir + "/M001.db"), clientBytes);
}

} // namespace
} // namespace zelsap::test
