// Files that are not a whole client database of ours: another program's
// database, a damaged page, a folder or device, a link. Each is named for
// what it is, and nothing is written to it.
#include "support/files.h"
#include "support/program_run.h"
#include "support/test_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

class ForeignFilesCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        top_ = freshFolder("app/foreign_" + testName());
        ASSERT_EQ(run({"demo", (top_ / "demo").string()}).status, 0);
    }
    ProgramResult run(const std::vector<std::string>& args) const
    {
        return zelsap(args, top_, {"ZELSAP_DB_PASSWORD", "ZELSAP_DB_KEY_FILE"});
    }
    std::string db() const { return (top_ / "demo" / "mandant.db").string(); }
    std::string sap() const { return (top_ / "demo" / "transfer" / "wsasap.txt").string(); }

    fs::path top_;
};

TEST_F(ForeignFilesCli, AnotherProgramsDatabaseIsRefusedByteForByteUnchanged)
{
    const fs::path foreign = top_ / "demo" / "fremd.db";
    const ProgramResult made = execute("sqlcipher", {foreign.string(), "CREATE TABLE Kunden (Name TEXT); "
                                                                     "INSERT INTO Kunden VALUES ('Huber');"},
                                     top_);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string bytes = fileBytes(foreign.string());
    const std::optional<std::string> sapBefore = readFile(sap());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"export", "--db", foreign.string(), "--quiet"},
                                                 std::vector<std::string>{"check", "--db", foreign.string()}}) {
        const ProgramResult e = run(args);
        EXPECT_EQ(e.status, 1) << args[0] << ": " << e.err;
        EXPECT_TRUE(contains(e.err, foreign.string() + " ist keine Mandantendatenbank")) << e.err;
        EXPECT_FALSE(contains(e.err, "nichts geschrieben")) << e.err;
        EXPECT_EQ(fileBytes(foreign.string()), bytes) << args[0];
    }
    EXPECT_EQ(readFile(sap()), sapBefore);
}

TEST_F(ForeignFilesCli, ADamagedPageStopsTheRunBeforeAnythingIsWritten)
{
    ASSERT_EQ(run({"export", "--db", db(), "--quiet"}).status, 0);
    const std::string before = fileBytes(sap());
    std::string bytes = fileBytes(db());
    ASSERT_GT(bytes.size(), 20u * 1024);
    bytes[12 * 1024 + 500] = static_cast<char>(bytes[12 * 1024 + 500] ^ 0x55);
    writeFile(db(), bytes);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"export", "--db", db(), "--quiet"},
                                                 std::vector<std::string>{"check", "--db", db()}}) {
        const ProgramResult e = run(args);
        EXPECT_EQ(e.status, 1) << args[0] << ": " << e.out << e.err;
        EXPECT_TRUE(contains(e.err, "ist beschädigt: ihre Seite 13 von")) << e.err;
    }
    EXPECT_EQ(fileBytes(sap()), before);
    EXPECT_EQ(fileBytes(db()), bytes);
}

TEST_F(ForeignFilesCli, RekeyNamesWhatIsNoFileAndReKeysTheFileALinkNames)
{
    const std::string key = (top_ / "neu.key").string();
    std::ofstream(key) << "neuer Schlüssel\n";
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
    const std::string fifo = (top_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {(top_ / "demo").string(), "ist ein Ordner, keine Datei"},
        {fifo, "ist eine benannte Pipe (FIFO), keine Datei"},
        {"/dev/zero", "ist ein Gerät, keine Datei"},
        {(top_ / "fehlt.db").string(), "Datei nicht gefunden"},
    };
    for (const auto& c : cases) {
        const ProgramResult e = run({"rekey", "--db", c.path, "--new-key-file", key});
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_TRUE(contains(e.err, c.says)) << e.err;
    }

    const fs::path link = top_ / "verweis.db";
    fs::create_symlink(db(), link);
    const ProgramResult e = run({"rekey", "--db", link.string(), "--new-key-file", key});
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_TRUE(contains(e.out, "über den Link")) << e.out;
    EXPECT_TRUE(fs::is_symlink(link));
    const ProgramResult withKey = run({"check", "--db", db(), "--key-file", key});
    EXPECT_EQ(withKey.status, 0) << withKey.err;
    EXPECT_EQ(withKey.out, "Keine Befunde.\n");
    const ProgramResult withoutKey = run({"check", "--db", db()});
    EXPECT_EQ(withoutKey.status, 1);
    EXPECT_TRUE(contains(withoutKey.err, "Fehler 3031: Der Schlüssel passt nicht zu dieser Mandantendatenbank"))
        << withoutKey.err;
}

} // namespace
} // namespace zelsap::test
