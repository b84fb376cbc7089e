// Re-keying a client file: the copy must hold every value of the original
// before it takes its place, what is true after that is said as such, and
// a link is never replaced by a second client.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/client_rekey.h"
#include "data/jet_error.h"
#include "data/sql_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// The new key holds a semicolon and spaces, so connectWithKey has to carry it whole.
const std::string NewKey = "neuer Schlüssel; mit allem";

// Each test starts from an encrypted fixture client and keeps its bytes. TearDown resets
// rewriteSeams, so a hook cannot carry over into the next test.
class ClientRekey : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        client = test::makeFixtureDb(engine, dir + "/M001.db");
        original = test::fileBytes(client);
    }
    void TearDown() override { rewriteSeams() = {}; }

    // A fresh Engine is used, and any RuntimeError counts as "does not open".
    bool opensWith(const std::string& path, const std::string& key)
    {
        try {
            Engine().openDatabase(path, false, true, connectWithKey(key)).close();
            return true;
        } catch (const RuntimeError&) {
            return false;
        }
    }

    Engine engine;
    std::string dir, client, original;
};

TEST_F(ClientRekey, aCopyThatDiffersInItsLastColumnIsRefusedAndTheOriginalKept)
{
    // The written hook changes the copy after it is written and before it takes the original's
    // place: the last column of the last row in Vorschreibungen becomes NULL.
    rewriteSeams().written = [](const std::string& copy) {
        Database db = Engine().openDatabase(copy, false, false, connectWithKey(NewKey));
        // The last column of the last table the comparison reads.
        Recordset columns = db.openRecordset("SELECT * FROM Vorschreibungen WHERE 1 = 0");
        const std::string last = columns.fieldName(columns.fieldCount() - 1);
        Recordset rs = db.openRecordset("SELECT " + last + " FROM Vorschreibungen");
        ASSERT_FALSE(rs.eof());
        db.execute("UPDATE Vorschreibungen SET " + last + " = NULL WHERE rowid = (SELECT max(rowid) FROM Vorschreibungen)");
        ASSERT_EQ(db.recordsAffected(), 1);
    };
    try {
        rekeyClientDatabase(engine, client, test::FixturePassword, NewKey, {});
        ADD_FAILURE() << "re-keyed a copy that differs";
    } catch (const RekeyedError& error) {
        ADD_FAILURE() << "replaced: " << error.description();
    } catch (const RuntimeError& error) {
        EXPECT_NE(error.description().find("hält nicht dasselbe"), std::string::npos) << error.description();
        EXPECT_NE(error.description().find("Vorschreibungen"), std::string::npos) << error.description();
    }
    EXPECT_EQ(test::fileBytes(client), original);
    // Only M001.db may remain in the folder: the refused copy is removed.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string(), "M001.db");
}

TEST_F(ClientRekey, aFailureAfterTheReplacementIsToldAsSuch)
{
    // Another program opens the re-keyed client the moment it is in place.
    std::optional<Database> other;
    // The replaced hook opens the client with the new key right after the replacement and keeps it
    // open in other. The step that follows then meets ExclusiveInUse, which comes back as a
    // RekeyedError.
    rewriteSeams().replaced = [&] { other = Engine().openDatabase(client, false, true, connectWithKey(NewKey)); };
    try {
        rekeyClientDatabase(engine, client, test::FixturePassword, NewKey, {});
        ADD_FAILURE() << "no error although the file could not be opened alone again";
    } catch (const RekeyedError& error) {
        EXPECT_EQ(error.number(), jet_error::ExclusiveInUse) << error.description();
    }
    // Resetting other closes the second handle; after that only the new key opens the file.
    other.reset();
    EXPECT_TRUE(opensWith(client, NewKey));
    EXPECT_FALSE(opensWith(client, test::FixturePassword));
}

TEST_F(ClientRekey, throughALinkTheFileItNamesIsReKeyedWhereItIs)
{
    fs::create_directories(dir + "/verweise");
    const std::string link = dir + "/verweise/mandant.db";
    fs::create_symlink(client, link);
    // The canonical path of the target is returned; the link stays a link, and the folder of links
    // holds nothing else.
    EXPECT_EQ(rekeyClientDatabase(engine, link, test::FixturePassword, NewKey, {}), fs::canonical(client).string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(opensWith(client, NewKey));
    EXPECT_FALSE(opensWith(client, test::FixturePassword));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/verweise"), fs::directory_iterator()), 1);
}

TEST_F(ClientRekey, whatIsNoFileIsNamed)
{
    // A folder, a device and a missing path are each refused with a phrase of their own.
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {dir, "ist ein Ordner, keine Datei"},
        {"/dev/zero", "ist ein Gerät, keine Datei"},
        {dir + "/fehlt.db", "Datei nicht gefunden"},
    };
    for (const auto& c : cases) {
        try {
            rekeyClientDatabase(engine, c.path, test::FixturePassword, NewKey, {});
            ADD_FAILURE() << c.path;
        } catch (const RuntimeError& error) {
            EXPECT_NE(error.description().find(c.says), std::string::npos) << error.description();
        }
    }
}

} // namespace
} // namespace zelsap::test
