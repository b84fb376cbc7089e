// The client key: where it comes from, which key files are refused, and a
// wrong key told apart from a damaged file.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/client_key.h"
#include "data/database.h"
#include "data/jet_error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Every key source is cleared before and after each test, so the order of precedence can be
// checked starting from the built-in key.
class ClientKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        clearSources();
    }
    void TearDown() override { clearSources(); }

    static void clearSources()
    {
        // setKeyFile with an empty path removes the key file given by option; both environment
        // settings are removed as well.
        setKeyFile({});
        unsetenv("ZELSAP_DB_KEY_FILE");
        unsetenv("ZELSAP_DB_PASSWORD");
    }

    // The bytes are written first and the mode is set afterwards; the default 0600 is the
    // owner-only mode that readKeyFile accepts.
    std::string keyFile(const std::string& name, const std::string& bytes, mode_t mode = 0600) const
    {
        const std::string path = dir + "/" + name;
        test::writeFile(path, bytes);
        ::chmod(path.c_str(), mode);
        return path;
    }

    // Returns the description of the RuntimeError that readKeyFile throws, or "angenommen" when
    // the file is accepted.
    static std::string refusal(const std::string& path)
    {
        try {
            readKeyFile(path);
        } catch (const RuntimeError& error) {
            return error.description();
        }
        return "angenommen";
    }

    std::string dir;
};

// The order runs from the option's key file, to ZELSAP_DB_KEY_FILE, to ZELSAP_DB_PASSWORD, to the
// built-in key, and source names the one that was used.
TEST_F(ClientKeyTest, keyFileThenPasswordSettingThenBuiltInKey)
{
    EXPECT_EQ(clientKey().key, test::FixturePassword);
    EXPECT_EQ(clientKey().source, "eingebauter Schlüssel");

    setenv("ZELSAP_DB_PASSWORD", "aus der Einstellung", 1);
    EXPECT_EQ(clientKey().key, "aus der Einstellung");
    EXPECT_EQ(clientKey().source, "ZELSAP_DB_PASSWORD");

    // "\r\n" also ends the first line: the key is taken without the carriage return, and the
    // second line is ignored.
    const std::string setting = keyFile("einstellung.key", "Schlüssel der Einstellung\r\nzweite Zeile\n");
    setenv("ZELSAP_DB_KEY_FILE", setting.c_str(), 1);
    EXPECT_EQ(clientKey().key, "Schlüssel der Einstellung");
    EXPECT_EQ(clientKey().source, "Schlüsseldatei " + setting);

    const std::string option = keyFile("option.key", "Schlüssel der Option");
    setKeyFile(option);
    // databasePassword returns the same key that clientKey picked.
    EXPECT_EQ(databasePassword(), "Schlüssel der Option");
    EXPECT_EQ(clientKey().source, "Schlüsseldatei " + option);
}

TEST_F(ClientKeyTest, keyFilesOthersCouldReadOrReplaceAreRefusedNamingPathAndMode)
{
    // A folder and a symbolic link to a file in mode 0600 are both refused, even though the file
    // behind the link would be accepted.
    fs::create_directory(dir + "/ordner");
    fs::create_symlink(keyFile("echt.key", "geheim"), dir + "/verweis.key");
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {keyFile("alle.key", "geheim", 0644), "Modus 0644"},
        {keyFile("gruppe.key", "geheim", 0640), "Modus 0640"},
        {keyFile("andere.key", "geheim", 0604), "Modus 0604"},
        {dir + "/verweis.key", "symbolischer Verweis"},
        {dir + "/ordner", "keine gewöhnliche Datei"},
        {dir + "/fehlt.key", "No such file"},
        {keyFile("leer.key", "\nzweite Zeile"), "erste Zeile ist leer"},
    };
    for (const auto& c : cases) {
        const std::string text = refusal(c.path);
        EXPECT_NE(text.find("Schlüsseldatei " + c.path + " abgelehnt"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // The content of the key file must never appear in the refusal.
        EXPECT_EQ(text.find("geheim"), std::string::npos) << text;
    }
    // A refused key file never lets a weaker source stand in for it.
    setenv("ZELSAP_DB_PASSWORD", "Ersatz", 1);
    setKeyFile(cases[0].path);
    EXPECT_THROW(clientKey(), RuntimeError);
}

TEST_F(ClientKeyTest, keyFileOfAnotherUserIsRefused)
{
    const std::string path = keyFile("fremd.key", "geheim");
    // Only root can give a file to another owner, so other users skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "nur root kann eine Datei einem anderen Benutzer geben";
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_NE(refusal(path).find("gehört nicht dem Benutzer"), std::string::npos) << refusal(path);
}

TEST_F(ClientKeyTest, wrongKeyIsToldApartFromADamagedFile)
{
    Engine engine;
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db");
    const std::string other = keyFile("anderer.key", "ein anderer Schlüssel");
    // Returns the error number and description, or {0, ""} when the open succeeds.
    const auto openingSays = [&](const std::string& key) -> std::pair<std::int32_t, std::string> {
        try {
            engine.openDatabase(client, false, true, ";pwd=" + key).close();
        } catch (const RuntimeError& error) {
            return {error.number(), error.description()};
        }
        return {0, {}};
    };

    setKeyFile(other);
    // The key goes straight into the connect text, while the message names the source of
    // clientKey: here the key file, with the client path, and never the key itself.
    auto [number, text] = openingSays("ein anderer Schlüssel");
    EXPECT_EQ(number, jet_error::NotAValidPassword);
    EXPECT_EQ(text, "Der Schlüssel passt nicht zu dieser Mandantendatenbank, oder ihr Anfang ist beschädigt (was von "
                    "beidem, lässt sich an der Datei nicht unterscheiden): " + client + " (Schlüssel: Schlüsseldatei " +
                        other + ")");
    setKeyFile({});
    setenv("ZELSAP_DB_PASSWORD", "aus der Einstellung", 1);
    std::tie(number, text) = openingSays("aus der Einstellung");
    EXPECT_NE(text.find("(Schlüssel: ZELSAP_DB_PASSWORD)"), std::string::npos) << text;
    EXPECT_EQ(text.find("aus der Einstellung"), std::string::npos) << text;

    // The first page torn, the key right: damaged, not a wrong key.
    std::string bytes = test::fileBytes(client);
    ASSERT_GT(bytes.size(), 4096u);
    for (std::size_t i = 100; i < 400; ++i)
        bytes[i] = '\0';
    test::writeFile(client, bytes);
    std::tie(number, text) = openingSays(test::FixturePassword);
    EXPECT_EQ(number, jet_error::DatabaseCorrupt) << text;
    EXPECT_NE(text.find("beschädigt"), std::string::npos) << text;
    std::tie(number, text) = openingSays("aus der Einstellung");
    EXPECT_EQ(number, jet_error::NotAValidPassword) << text;
}

// What a file that the key does not open is, said plainly: a file of
// another kind by its signature, damage where the pages prove the key
// right or the first page is empty, both where nothing tells them apart.
TEST_F(ClientKeyTest, whatAFileIsIsSaidByItsKindOrItsDamage)
{
    Engine engine;
    const std::string original = test::makeFixtureDb(engine, dir + "/ORIGINAL.db");
    // Enough pages for a long damaged stretch before an intact page.
    {
        Database db = engine.openDatabase(original, false, false, connectWithKey(test::FixturePassword));
        db.execute("CREATE TABLE Fuellung (Text TEXT)");
        // Sixty rows of 900 characters, cycling through 'a' to 'z', make the file long enough for
        // the 42 KiB case below.
        for (int i = 0; i < 60; ++i)
            db.execute("INSERT INTO Fuellung (Text) VALUES ('" + std::string(900, static_cast<char>('a' + i % 26)) + "')");
    }
    const std::string bytes = test::fileBytes(original);
    ASSERT_GE(bytes.size(), 42u * 1024);
    // Returns a copy of the bytes with [from, to) set to value; the bytes it was given stay as
    // they are.
    const auto withBytes = [&](std::string changed, std::size_t from, std::size_t to, char value) {
        for (std::size_t i = from; i < to; ++i)
            changed[i] = value;
        return changed;
    };
    // A 4096-byte block with "Standard Jet DB" at offset 4 stands for the Access signature here,
    // and one with "ustar" at offset 257 for the tar signature.
    std::string access(4096, '\0');
    access.replace(4, 15, "Standard Jet DB");
    std::string tar(2048, '\0');
    tar.replace(0, 11, "mandant.db\0");
    tar.replace(257, 6, "ustar\0");
    std::string flippedSalt = bytes;
    // XOR with 0x20 flips one bit of the salt. The key derived from it no longer fits, and nothing
    // can tell that apart from a wrong key.
    flippedSalt[3] = static_cast<char>(flippedSalt[3] ^ 0x20);

    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t number;
        std::string says;
    };
    const Case cases[] = {
        {"an Access file", access, jet_error::UnrecognizedFormat, "ist keine Mandantendatenbank, sondern eine Access-Datenbank"},
        {"a tar archive", tar, jet_error::UnrecognizedFormat, "ist keine Mandantendatenbank, sondern ein tar-Archiv"},
        {"the first page zeroed", withBytes(bytes, 0, 1024, '\0'), jet_error::DatabaseCorrupt,
         "ist beschädigt: ihre erste Seite ist leer"},
        // Only the last page read is whole, the salt kept: the key is right.
        {"pages 1 to 41 of 42 zeroed", withBytes(bytes.substr(0, 42 * 1024), 16, 41 * 1024, '\0'),
         jet_error::DatabaseCorrupt, "beschädigt"},
        {"a flipped salt byte", flippedSalt, jet_error::NotAValidPassword,
         "Der Schlüssel passt nicht zu dieser Mandantendatenbank, oder ihr Anfang ist beschädigt"},
        // The first page whole, one further on not: found on opening, before anything reads it.
        {"a damaged page inside", withBytes(bytes, 5 * 1024 + 100, 5 * 1024 + 104, 'X'), jet_error::DatabaseCorrupt,
         "ihre Seite 6 von"},
    };
    // Every case writes over the same M001.db. The error number, the phrase and the path must all
    // match, and the bytes must come through the failed open unchanged.
    for (const Case& c : cases) {
        const std::string file = dir + "/M001.db";
        test::writeFile(file, c.bytes);
        try {
            engine.openDatabase(file, false, true, connectWithKey(test::FixturePassword)).close();
            ADD_FAILURE() << c.what << ": opened";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), c.number) << c.what << ": " << error.description();
            EXPECT_NE(error.description().find(c.says), std::string::npos) << c.what << ": " << error.description();
            EXPECT_NE(error.description().find(file), std::string::npos) << c.what << ": " << error.description();
        }
        EXPECT_EQ(test::fileBytes(file), c.bytes) << c.what;
    }
}

TEST_F(ClientKeyTest, aKeyTheEngineWouldTakeAsARawKeyIsRefused)
{
    // The two keys are "x'" with 64 hex digits and "X'" with 96; both are refused whether they
    // come from a file or from the setting.
    const std::string hex(64, 'a');
    for (const std::string& key : {"x'" + hex + "'", "X'" + hex + std::string(32, '0') + "'"}) {
        EXPECT_NE(refusal(keyFile("roh.key", key + "\n")).find("Rohschlüssel"), std::string::npos) << key;
        setenv("ZELSAP_DB_PASSWORD", key.c_str(), 1);
        try {
            clientKey();
            ADD_FAILURE() << key << ": taken";
        } catch (const RuntimeError& error) {
            EXPECT_NE(error.description().find("ZELSAP_DB_PASSWORD abgelehnt"), std::string::npos) << error.description();
        }
        unsetenv("ZELSAP_DB_PASSWORD");
    }
    // One character more or less is an ordinary passphrase.
    EXPECT_EQ(readKeyFile(keyFile("lang.key", "x'" + hex + "'0\n")).key, "x'" + hex + "'0");
}

// A process derives a file's key once and opens it with that from then on;
// a file put in its place has its own salt and must be judged by its own.
TEST_F(ClientKeyTest, aFileReplacedUnderTheSameNameIsOpenedByItsOwnKey)
{
    Engine engine;
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db");
    // Opens the client with the given key and counts BestandseinheitsDaten, which holds 3 rows in
    // the fixture.
    const auto units = [&](const std::string& key) {
        Database db = engine.openDatabase(client, false, true, ";pwd=" + key);
        return db.openRecordset("SELECT COUNT(*) AS n FROM BestandseinheitsDaten").field("n").asLong();
    };
    ASSERT_EQ(units(test::FixturePassword), 3);

    struct Case {
        const char* what;
        std::string key;
    };
    for (const Case& c : {Case{"same key, new salt", test::FixturePassword}, Case{"another key", "anderer Schlüssel"}}) {
        // The key length keeps the names of the two new databases apart.
        const std::string made = test::makeFixtureDb(engine, dir + "/neu-" + std::to_string(c.key.size()) + ".db", c.key);
        // The new bytes are copied over the client under its old name.
        test::writeFile(client, test::fileBytes(made));
        EXPECT_EQ(units(c.key), 3) << c.what;
        // With the same key the old key still opens the file, so the failure is only checked for
        // the other key.
        if (c.key != test::FixturePassword) {
            try {
                units(test::FixturePassword);
                ADD_FAILURE() << c.what << ": opened with the key of the file it replaced";
            } catch (const RuntimeError& error) {
                EXPECT_EQ(error.number(), jet_error::NotAValidPassword) << c.what;
            }
        }
    }
}

} // namespace
} // namespace zelsap::test
