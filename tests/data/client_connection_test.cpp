// Connecting a form's data sources: the connect prefix, the password, and
// a client database without password encrypted on its first connection.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "files/output_lock.h"
#include "data/client_connection.h"
#include "data/jet_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zelsap::test {
namespace {

class ClientConnection : public ::testing::Test {
protected:
    // SetUp clears the password setting, so databasePassword falls back to the built-in key that
    // the expected connect texts spell out as "wandertasche5".
    void SetUp() override
    {
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        unsetenv("ZELSAP_DB_PASSWORD");
    }
    // TearDown clears both settings, so a key file or password that one test sets cannot reach the
    // next test, even when that test ends before its own unsetenv.
    void TearDown() override
    {
        unsetenv("ZELSAP_DB_PASSWORD");
        unsetenv("ZELSAP_DB_KEY_FILE");
    }

    // A fresh context is built on each call from the fixture's state, engine, reporter and message
    // box, with the last member left empty; the tests read the outcome back from those fixture
    // members.
    ConnectionContext context() { return ConnectionContext{state, engine, reporter, messages, {}}; }

    // The table name is joined into the SQL without quoting, so only plain table names fit here;
    // the count comes back under the alias n.
    std::int64_t rowCount(Database& db, const std::string& table)
    {
        return db.openRecordset("SELECT COUNT(*) AS n FROM " + table).field("n").asLong();
    }

    Engine engine;
    SharedState state;
    RecordingErrorReporter reporter;
    ScriptedMessageBox messages;
    // Each test gets its own folder, named after the test, so the database, key and scratch files
    // of different tests never meet.
    std::string dir;
};

// Parameter 4 keeps only "Access 2000;". Every other value, including an empty Variant, becomes
// "Access;", and the result is written back into parameter 4.
TEST_F(ClientConnection, connectPrefixIsKeptOnlyForAccess2000AndWrittenBack)
{
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db");
    struct Case {
        Variant parameter;
        std::string prefix;
    };
    // "dBASE IV;" is neither kept nor passed through: like "Access;" and the empty Variant, it
    // comes out as "Access;".
    const Case cases[] = {{Variant("Access 2000;"), "Access 2000;"},
                          {Variant("Access;"), "Access;"},
                          {Variant("dBASE IV;"), "Access;"},
                          {Variant(), "Access;"}};
    for (const Case& c : cases) {
        // The same state serves every case, so each round sets parameter 4 again before it
        // connects.
        state.gAufrufParameter[4] = c.parameter;
        // New data sources are made each round, so no connect text from the previous case carries
        // over.
        DataSource be(engine, "BE_Data"), vo(engine, "VO_Data1");
        be.setDatabaseName(client);
        vo.setDatabaseName(client);
        ConnectionContext ctx = context();
        DatenquellenVerbinden(ctx, {&be, &vo}, "rdnZELSAP, in Form_Load");
        EXPECT_EQ(state.gAufrufParameter[4], Variant(c.prefix));
        // The connect text is the prefix followed by "pwd=<key>;", for example "Access
        // 2000;pwd=wandertasche5;" in the first case.
        EXPECT_EQ(vo.connect(), c.prefix + "pwd=wandertasche5;");
        be.setRecordSource("SELECT * FROM ObjDaten");
        be.refresh();
        // Reading through be shows that the written connect text really opens the client, whatever
        // the prefix is.
        EXPECT_EQ(be.recordset().recordCount(), 3); // objects 105, 106 and 107
    }
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(messages.shown().empty());

    // The document import has a connect text of its own; parameter 4 stays.
    state.gProgrammName = "RDNDokImport";
    // Under the program name RDNDokImport the prefix comes from ctx.dokImportConnect instead:
    // "Paradox;" is turned into "Access;" there, and parameter 4 keeps its "Access 2000;".
    state.gAufrufParameter[4] = Variant("Access 2000;");
    DataSource ma(engine, "MA_Data");
    ma.setDatabaseName(client);
    ConnectionContext ctx = context();
    ctx.dokImportConnect = "Paradox;";
    DatenquellenVerbinden(ctx, {&ma}, "rdnZELSAP, in Form_Load");
    // The normalised prefix is written back into the context itself, so the test reads it from
    // ctx.
    EXPECT_EQ(ctx.dokImportConnect, "Access;");
    EXPECT_EQ(ma.connect(), "Access;pwd=wandertasche5;");
    EXPECT_EQ(state.gAufrufParameter[4], Variant("Access 2000;"));
}

TEST_F(ClientConnection, plainClientDatabaseIsEncryptedOnFirstConnectWithAllItsRows)
{
    // The empty third argument makes an unencrypted fixture; the open below without any key proves
    // it.
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db", "");
    const std::vector<std::string> tables = {"ObjDaten", "BestandnehmerDaten", "Vorschreibungen", "AllgMwstDaten"};
    std::vector<std::int64_t> before;
    {
        // The plain handle is scoped, so it is closed before DatenquellenVerbinden rewrites the
        // file.
        Database plain = engine.openDatabase(client);
        for (const std::string& t : tables)
            before.push_back(rowCount(plain, t));
    }
    DataSource source(engine, "OO_Data");
    source.setDatabaseName(client);
    ConnectionContext ctx = context();
    DatenquellenVerbinden(ctx, {&source}, "rdnZELSAP, in Form_Load");
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(messages.shown().empty());

    // An unencrypted SQLite file starts with the 15 bytes "SQLite format 3"; after encryption
    // those bytes are gone.
    EXPECT_NE(test::fileBytes(client).substr(0, 15), "SQLite format 3");
    // No ".rekey" file may remain beside the client once the encryption is done.
    EXPECT_FALSE(std::filesystem::exists(client + ".rekey"));
    // Opening without a key has to fail with NotAValidPassword in particular, not with just any
    // error.
    try {
        engine.openDatabase(client);
        ADD_FAILURE() << "the database opened without its password";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::NotAValidPassword);
    }
    // Each table must hold as many rows after the encryption as before; the table name is added to
    // the failure output.
    Database encrypted = engine.openDatabase(client, false, false, ";pwd=wandertasche5");
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(rowCount(encrypted, tables[i]), before[i]) << tables[i];
    // The handle is closed before the second connection, so the byte comparison sees the file at
    // rest.
    encrypted.close();

    // The next connection finds the password in place and changes nothing.
    const std::string bytes = test::fileBytes(client);
    // The same context is used again; equal bytes show that the second pass neither rewrote the
    // file nor encrypted it again.
    DatenquellenVerbinden(ctx, {&source}, "rdnZELSAP, in Form_Load");
    EXPECT_EQ(test::fileBytes(client), bytes);
}

// What a host that loads the library does: its key from the key file of
// the setting, every byte of the first line of it, whatever the bytes.
TEST_F(ClientConnection, everyByteOfTheKeyFileIsTheKey)
{
    // The keys hold semicolons, pwd= fragments, percent signs, quotes, a backslash, spaces at both
    // ends and bytes that are not UTF-8; each must reach the engine unchanged.
    const std::string keys[] = {";vorne",     "abc;geheim", "ende;",        "pwd=x;pwd=y", "100%ig %21",
                                "\"zitat'\"", "back\\slash", "  Leer an den Enden ", "\xff\xfe\x80 kein UTF-8"};
    // n numbers both the key file and the database of each case, so no two cases share a file.
    int n = 0;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const std::string keyFile = dir + "/k" + std::to_string(n) + ".key";
        // The newline ends the first line; the key is every byte before it.
        test::writeFile(keyFile, key + "\n");
        // The file is made readable and writable by its owner only, because key files that others
        // can read are refused.
        std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        setenv("ZELSAP_DB_KEY_FILE", keyFile.c_str(), 1);
        // n is only increased here, after the key file name of the same round has used it.
        const std::string client = test::makeFixtureDb(engine, dir + "/M" + std::to_string(n++) + ".db", "");
        state.gAufrufParameter[4] = Variant("Access 2000;");
        DataSource be(engine, "BE_Data");
        be.setDatabaseName(client);
        ConnectionContext ctx = context();
        DatenquellenVerbinden(ctx, {&be}, "rdnZELSAP, in Form_Load");
        be.setRecordSource("SELECT * FROM BestandseinheitsDaten");
        be.refresh();
        EXPECT_EQ(be.recordset().recordCount(), 3);
        EXPECT_NE(test::fileBytes(client).substr(0, 15), "SQLite format 3");
        // Opening with the whole key must succeed.
        EXPECT_NO_THROW(engine.openDatabase(client, false, true, connectWithKey(key)).close());
        // Neither what a parser cutting at ";" would take, nor no key at all.
        for (const std::string& cut : {key.substr(0, key.find(';')), std::string()}) {
            if (cut != key) {
                // A fresh Engine is used, so the attempt starts without anything the fixture's
                // engine kept from the successful open.
                EXPECT_THROW(Engine().openDatabase(client, false, true, connectWithKey(cut)).close(), RuntimeError);
            }
        }
    }
    unsetenv("ZELSAP_DB_KEY_FILE");
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(messages.shown().empty());
}

// Another program's database opened by mistake is never encrypted (nor
// written at all); every open names it for what it is.
TEST_F(ClientConnection, aForeignSqliteFileIsNeverWritten)
{
    const std::string foreign = dir + "/fremd.db";
    {
        // The database is made unencrypted, with a table of its own that a client database does
        // not have.
        Database db = engine.createDatabase(foreign);
        db.execute("CREATE TABLE Kunden (Name TEXT)");
        db.execute("INSERT INTO Kunden (Name) VALUES ('Huber')");
    }
    // The bytes are taken before connecting and compared again after the connection and after the
    // keyed open.
    const std::string bytes = test::fileBytes(foreign);
    DataSource source(engine, "OO_Data");
    source.setDatabaseName(foreign);
    ConnectionContext ctx = context();
    DatenquellenVerbinden(ctx, {&source}, "rdnZELSAP, in Form_Load");
    EXPECT_EQ(test::fileBytes(foreign), bytes);
    ASSERT_EQ(messages.shown().size(), 1u);
    // The one message must say that the file is not a client database.
    EXPECT_NE(messages.shown().front().text.find("ist keine Mandantendatenbank"), std::string::npos);
    try {
        engine.openDatabase(foreign, false, true, connectWithKey(test::FixturePassword)).close();
        ADD_FAILURE() << "opened";
    } catch (const RuntimeError& error) {
        // The keyed open also reports UnrecognizedFormat and names the path, and its text must not
        // say "nichts geschrieben".
        EXPECT_EQ(error.number(), jet_error::UnrecognizedFormat);
        EXPECT_NE(error.description().find(foreign + " ist keine Mandantendatenbank"), std::string::npos)
            << error.description();
        EXPECT_EQ(error.description().find("nichts geschrieben"), std::string::npos) << error.description();
    }
    EXPECT_EQ(test::fileBytes(foreign), bytes);
}

TEST_F(ClientConnection, passwordComesFromTheSetting)
{
    setenv("ZELSAP_DB_PASSWORD", "Kennwort aus der Einstellung", 1);
    EXPECT_EQ(databasePassword(), "Kennwort aus der Einstellung");
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db", "");
    ConnectionContext ctx = context();
    // DbOeffnenPruefen encrypts the plain file with the key from the setting, as the open with
    // that text shows.
    DbOeffnenPruefen(ctx, client);
    EXPECT_NO_THROW(engine.openDatabase(client, false, false, ";pwd=Kennwort aus der Einstellung").close());
    unsetenv("ZELSAP_DB_PASSWORD");
    // Once the setting is removed, the built-in key applies again.
    EXPECT_EQ(databasePassword(), "wandertasche5");
}

TEST_F(ClientConnection, passwordSettingIsQuietWhereThereIsNothingToDoAndReportsTheRest)
{
    ConnectionContext ctx = context();
    // The file is encrypted with a key other than the one DbPasswortSetzen would use.
    const std::string other = test::makeFixtureDb(engine, dir + "/ANDERS.db", "fremd");
    const std::string otherBytes = test::fileBytes(other);
    DbPasswortSetzen(ctx, other);                 // encrypted already: 3031
    DbPasswortSetzen(ctx, dir + "/FEHLT.db");     // missing: 3024
    EXPECT_TRUE(messages.shown().empty());
    // Neither case shows a message, and the file that is already encrypted is left byte for byte
    // as it was.
    EXPECT_EQ(test::fileBytes(other), otherBytes);

    const std::string text = dir + "/TEXT.db";
    // A text file is neither missing nor encrypted, so it ends in a single critical message.
    test::writeFile(text, "keine Datenbank\n");
    DbOeffnenPruefen(ctx, text);
    ASSERT_EQ(messages.shown().size(), 1u);
    const auto& shown = messages.shown().front();
    EXPECT_EQ(shown.title, "An Error has Occured!");
    EXPECT_EQ(shown.icon, MsgIcon::Critical);
    // rfind at position 0 checks that the text starts with this exact header, with Set_DBPassword
    // as the error source.
    EXPECT_EQ(shown.text.rfind("The following error has occured.\n\nError Number: 3343\nError Source: "
                               "Set_DBPassword\nError Description: ", 0),
              0u);
    EXPECT_EQ(test::fileBytes(text), "keine Datenbank\n");
    // The text file is left untouched, and the message never shows the built-in key.
    EXPECT_EQ(shown.text.find("wandertasche5"), std::string::npos);
}

TEST_F(ClientConnection, anEncryptionThatCannotFinishLeavesTheOldFileWhole)
{
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db", "");
    const std::string bytes = test::fileBytes(client);
    // Another program is encrypting the same file.
    {
        // While this lock is held on the client path, DbPasswortSetzen finds the file busy: it
        // shows one message, leaves the bytes unchanged, and the file still opens without a key.
        OutputLock other;
        std::string heldBy;
        ASSERT_TRUE(other.tryLock(client, LockHolder::ofThisProcess("anderer Lauf"), heldBy));
        ConnectionContext ctx = context();
        DbPasswortSetzen(ctx, client);
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(test::fileBytes(client), bytes);
        EXPECT_NO_THROW(engine.openDatabase(client).close());
    }

    // The scratch file of a run that died is removed.
    const std::string left = dir + "/.M001.db.zelsap-AbC123";
    test::writeFile(left, "Rest eines abgebrochenen Laufs");
    // The message from the locked attempt is cleared, so that only this attempt counts.
    messages.clear();
    ConnectionContext ctx = context();
    DbPasswortSetzen(ctx, client);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_NO_THROW(engine.openDatabase(client, false, false, ";pwd=wandertasche5").close());
    // Every entry left starts with 'M', so no hidden scratch or ".rekey" file (both begin with
    // '.') remains.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string()[0], 'M') << entry.path();
}

TEST_F(ClientConnection, theCopyOfADeadRewriteIsRemovedWhenTheFormConnectsUnlessOneIsUnderWay)
{
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db");
    const std::string left = dir + "/.M001.db.zelsap-XyZ789";
    test::writeFile(left, "verschlüsselte Kopie eines abgebrochenen Schlüsselwechsels");
    ConnectionContext ctx = context();
    {
        // A rewrite under way holds the client's lock: its copy stays.
        OutputLock rewrite;
        std::string heldBy;
        // While this lock is held, DbOeffnenPruefen must leave the copy in place.
        ASSERT_TRUE(rewrite.tryLock(client, LockHolder::ofThisProcess("Schlüsselwechsel"), heldBy));
        DbOeffnenPruefen(ctx, client);
        EXPECT_TRUE(std::filesystem::exists(left));
    }
    // The lock ended with the block, so this check removes the copy and shows no message.
    DbOeffnenPruefen(ctx, client);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(messages.shown().empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string()[0], 'M') << entry.path();
}

} // namespace
} // namespace zelsap::test
