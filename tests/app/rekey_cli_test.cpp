// An office's own key: a client re-keyed with `zelsap rekey` opens with the
// new key file only and exports as before; a rekey that fails, is
// interrupted or killed at any moment leaves the client as it was, and the
// next one clears what it left behind. No output ever shows a key.
#include "support/database_content.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/test_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// This is the key that opens a client when no key setting is given, as the first wrong-key case
// below shows. run() checks that it never appears in output.
const std::string BuiltInKey = "wandertasche5";
// The office key holds non-ASCII characters, spaces and single quotes, so every path that reads,
// quotes or passes it is exercised.
const std::string OfficeKey = "Büro-Schlüssel 2026 'mit' Zeichen";

// What the sqlcipher program itself reads of the file with a key (given on
// its standard input, never on a command line).
std::string sqlcipherReads(const fs::path& db, const std::string& key, const fs::path& scratch)
{
    const fs::path input = scratch / "sqlcipher.sql";
    std::string quotedKey;
    // Each single quote is doubled for the SQL string literal, so 'mit' becomes ''mit''.
    for (const char c : key)
        quotedKey += c == '\'' ? std::string("''") : std::string(1, c);
    std::ofstream(input) << "PRAGMA key = '" << quotedKey << "';\nSELECT count(*) FROM AllgMandDaten;\n";
    // The paths go to sh -c as $0 and $1, so they are never parsed as shell text, and the key
    // travels in the input file rather than in argv.
    const ProgramResult e = execute("sh", {"-c", "sqlcipher \"$0\" < \"$1\"", db.string(), input.string()}, scratch);
    // The file that holds the key is removed as soon as sqlcipher has read it.
    fs::remove(input);
    return e.out + e.err;
}

class RekeyCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder with a fresh demo client. original_ and content_ keep its
        // bytes and its tables for later comparisons.
        top_ = freshFolder("app/rekey_" + testName());
        ASSERT_EQ(zelsap({"demo", (top_ / "demo").string()}, top_).status, 0);
        original_ = fileBytes(db());
        content_ = databaseContent(db(), BuiltInKey);
        ASSERT_EQ(content_.integrity, "ok");
        officeKey_ = keyFile("buero.key", OfficeKey + "\n");
    }

    std::string db() const { return (top_ / "demo" / "mandant.db").string(); }
    std::string sap() const { return (top_ / "demo" / "transfer" / "wsasap.txt").string(); }

    std::string keyFile(const std::string& name, const std::string& bytes, mode_t mode = 0600) const
    {
        const fs::path path = top_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        // The mode is set after the write. The default 0600 is what the program accepts, while
        // 0644 is refused.
        fs::permissions(path, static_cast<fs::perms>(mode));
        return path.string();
    }

    ProgramResult run(const std::vector<std::string>& args, const std::vector<std::string>& with = {})
    {
        ProgramResult e = zelsap(args, top_, {"ZELSAP_DB_PASSWORD", "ZELSAP_DB_KEY_FILE"}, with);
        // Every run, whether it succeeds or fails, is checked for either key in its output.
        EXPECT_EQ((e.out + e.err).find(OfficeKey), std::string::npos) << "a key shown: " << e.out << e.err;
        EXPECT_EQ((e.out + e.err).find(BuiltInKey), std::string::npos) << "a key shown: " << e.out << e.err;
        return e;
    }
    ProgramResult rekey(const std::vector<std::string>& with = {})
    {
        return run({"rekey", "--db", db(), "--new-key-file", officeKey_}, with);
    }

    // Files a rekey may leave beside the client: its scratch files and lock.
    std::vector<std::string> leftovers() const
    {
        // Every name in the client folder that starts with .mandant.db counts, including the
        // .mandant.db.zelsap-* scratch files that the fault settings target.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(top_ / "demo"))
            if (entry.path().filename().string().rfind(".mandant.db", 0) == 0)
                found.push_back(entry.path().filename().string());
        return found;
    }

    // This writes back the client's bytes from SetUp, keyed with the built-in key, so the next
    // step starts from there.
    void restore() const { writeFile(db(), original_); }

    fs::path top_;
    std::string original_, officeKey_;
    DatabaseContent content_;
};

TEST_F(RekeyCli, ReKeyedClientOpensOnlyWithTheNewKeyFileAndExportsTheSameFile)
{
    ASSERT_EQ(run({"export", "--db", db()}).status, 0);
    const std::optional<std::string> before = readFile(sap());

    const ProgramResult e = rekey();
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("neu verschlüsselt"), std::string::npos) << e.out;
    // After a successful rekey, no scratch file is left. The tables read the same under the office
    // key, and the built-in key fails in both the test's own check and sqlcipher.
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(databaseContent(db(), OfficeKey).tables, content_.tables);
    EXPECT_NE(databaseContent(db(), BuiltInKey).integrity, "ok");
    EXPECT_NE(sqlcipherReads(db(), BuiltInKey, top_).find("not a database"), std::string::npos);
    // Under the new key, sqlcipher prints the row count 1.
    EXPECT_EQ(sqlcipherReads(db(), OfficeKey, top_), "1\n");

    // Without any key setting, the built-in key is tried. With the old key given as a password,
    // the message names ZELSAP_DB_PASSWORD as the key's source.
    const struct {
        std::vector<std::string> with;
        std::string source;
    } wrong[] = {
        {{}, "eingebauter Schlüssel"},
        {{"ZELSAP_DB_PASSWORD=" + BuiltInKey}, "ZELSAP_DB_PASSWORD"},
    };
    for (const auto& w : wrong) {
        const ProgramResult refused = run({"export", "--db", db()}, w.with);
        EXPECT_EQ(refused.status, 1) << refused.err;
        EXPECT_NE(refused.err.find("Der Schlüssel passt nicht zu dieser Mandantendatenbank"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Schlüssel: " + w.source), std::string::npos) << refused.err;
    }

    fs::remove(sap());
    // Opened with the key file, the export writes a transfer file equal to the one written before
    // the rekey.
    const ProgramResult withOption = run({"export", "--db", db(), "--key-file", officeKey_});
    ASSERT_EQ(withOption.status, 0) << withOption.err;
    EXPECT_EQ(readFile(sap()), before);
    // The setting does for the component what the option does for a command,
    // and it comes before the password setting.
    fs::remove(sap());
    const ProgramResult withSetting =
        run({"export", "--db", db()}, {"ZELSAP_DB_KEY_FILE=" + officeKey_, "ZELSAP_DB_PASSWORD=" + BuiltInKey});
    ASSERT_EQ(withSetting.status, 0) << withSetting.err;
    EXPECT_EQ(readFile(sap()), before);
    // What the run kept in its work database went with the run.
    EXPECT_FALSE(fs::exists(top_ / "demo" / "TEMP" / "WRK1.db"));
}

TEST_F(RekeyCli, KeyFileOthersCanReadIsRefusedAndNothingIsTouched)
{
    const std::string open = keyFile("offen.key", OfficeKey + "\n", 0644);
    const struct {
        std::vector<std::string> args;
    } cases[] = {
        {{"export", "--db", db(), "--key-file", open}},
        {{"check", "--db", db(), "--key-file", open}},
        {{"rekey", "--db", db(), "--new-key-file", open}},
        {{"init-db", (top_ / "neu.db").string(), "--key-file", open}},
    };
    for (const auto& c : cases) {
        const ProgramResult e = run(c.args);
        EXPECT_EQ(e.status, 1) << c.args[0] << ": " << e.err;
        EXPECT_NE(e.err.find("Schlüsseldatei " + open + " abgelehnt: Modus 0644"), std::string::npos) << e.err;
    }
    EXPECT_EQ(readFile(db()), original_);
    EXPECT_FALSE(fs::exists(top_ / "neu.db"));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(RekeyCli, InitDbWithAKeyFileMakesAClientOnlyThatKeyOpens)
{
    const fs::path fresh = top_ / "neu" / "mandant.db";
    ASSERT_EQ(run({"init-db", fresh.string(), "--demo", "--key-file", officeKey_}).status, 0);
    EXPECT_EQ(databaseContent(fresh.string(), OfficeKey).integrity, "ok");
    EXPECT_NE(databaseContent(fresh.string(), BuiltInKey).integrity, "ok");
}

// At every write of the new file in turn (at most this many, spread evenly).
constexpr int Samples = 6;

// This picks the writes to fail at. When count is 6 or less, it takes every write from 1 to count.
// Otherwise it takes six writes spread from 1 to count: count 11 gives 1, 3, 5, 7, 9 and 11.
std::vector<int> spread(int count)
{
    std::vector<int> n;
    for (int i = 0; i < std::min(count, Samples); ++i)
        n.push_back(count <= Samples ? i + 1 : 1 + i * (count - 1) / (Samples - 1));
    return n;
}

TEST_F(RekeyCli, FullDiskCtrlCOrKillAtAnyWriteLeavesTheOriginal)
{
    const std::string counter = (top_ / "writes.txt").string();
    const auto faulty = [&](int n, const std::string& how) {
        // These settings make the preloaded library count writes to the scratch files matching the
        // pattern and fail write n. With signal 0 the write fails as a disk error; otherwise that
        // signal arrives.
        return std::vector<std::string>{"LD_PRELOAD=" ZELSAP_FAULT_PRELOAD,
                                        "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
                                        "ZELSAP_TEST_VFS_FILES=" + (top_ / "demo" / ".mandant.db.zelsap-*").string(),
                                        "ZELSAP_TEST_VFS_FAIL_AT=" + std::to_string(n), "ZELSAP_TEST_VFS_SIGNAL=" + how,
                                        "ZELSAP_TEST_VFS_COUNT=" + counter};
    };
    // With n = 0 nothing fails, and the run only records its write count, which must exceed 2.
    ASSERT_EQ(rekey(faulty(0, "0")).status, 0);
    const int writes = std::stoi(fileBytes(counter));
    ASSERT_GT(writes, 2);
    // That rekey succeeded, so the original client is put back before the faulty runs.
    restore();

    for (const int n : spread(writes)) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
        const ProgramResult full = rekey(faulty(n, "0"));
        // A failed write must end with status 1, report no change, name the disk fault, keep the
        // original bytes and leave no scratch files.
        EXPECT_EQ(full.status, 1) << full.err;
        EXPECT_NE(full.err.find("Nichts geändert"), std::string::npos) << full.err;
        // Said as what it is, never as an error of the statement.
        EXPECT_TRUE(full.err.find("Der Datenträger ist voll") != std::string::npos ||
                    full.err.find("Ein-/Ausgabefehler des Datenträgers") != std::string::npos)
            << full.err;
        EXPECT_EQ(readFile(db()), original_);
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();

        // Sent SIGINT at the same write, the run ends with status 1, says it was cancelled, and
        // cleans up.
        const ProgramResult interrupted = rekey(faulty(n, std::to_string(SIGINT)));
        EXPECT_EQ(interrupted.status, 1) << interrupted.err;
        EXPECT_NE(interrupted.err.find("abgebrochen"), std::string::npos) << interrupted.err;
        EXPECT_EQ(readFile(db()), original_);
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();

        const ProgramResult killed = rekey(faulty(n, std::to_string(SIGKILL)));
        // Killed, the run leaves a status that is neither 0 nor 1 and may leave files behind, but
        // the database is still the original.
        EXPECT_NE(killed.status, 0);
        EXPECT_NE(killed.status, 1);
        EXPECT_EQ(readFile(db()), original_);
        // The next rekey clears what the killed one left, and does its work.
        ASSERT_EQ(rekey().status, 0);
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        EXPECT_EQ(databaseContent(db(), OfficeKey).tables, content_.tables);
        restore();
    }
}

TEST_F(RekeyCli, KilledAtRandomMomentsTheClientOpensWithOneKeyAndHoldsItsRows)
{
    // The rekey is killed at fixed delays rather than at counted writes, from before it starts to
    // well into its work.
    for (const int millis : {0, 3, 10, 30, 60, 120, 250}) {
        SCOPED_TRACE("killed after " + std::to_string(millis) + " ms");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::unsetenv("ZELSAP_DB_KEY_FILE");
            ::unsetenv("ZELSAP_DB_PASSWORD");
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(ZELSAP_BINARY, ZELSAP_BINARY, "rekey", "--db", db().c_str(), "--new-key-file", officeKey_.c_str(),
                    static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(millis));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Either not yet replaced or replaced whole, never in between.
        const DatabaseContent old = databaseContent(db(), BuiltInKey);
        const DatabaseContent fresh = databaseContent(db(), OfficeKey);
        // Exactly one key must open the file; comparing the two results with ASSERT_NE rejects
        // both keys working and neither working.
        ASSERT_NE(old.integrity == "ok", fresh.integrity == "ok");
        EXPECT_EQ((old.integrity == "ok" ? old : fresh).tables, content_.tables);
        // Whichever key opens the file is passed as --key-file, with the built-in key written to
        // alt.key for that. The rekey to the office key must then succeed and leave nothing
        // behind.
        const std::string oldKeyFile = old.integrity == "ok" ? keyFile("alt.key", BuiltInKey + "\n") : officeKey_;
        ASSERT_EQ(run({"rekey", "--db", db(), "--key-file", oldKeyFile, "--new-key-file", officeKey_}).status, 0);
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        restore();
    }
}

} // namespace
} // namespace zelsap::test
