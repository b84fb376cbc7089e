// What the PostgreSQL engine does beyond running the system's texts: the
// messages of a connection that fails, Jet's comparisons, exact money, and
// recordsets that write by their table's key while others write too.
#include "support/files.h"
#include "support/fixture.h"
#include "support/error_of.h"
#include "support/pg_server.h"

#include "data/client_copy.h"
#include "data/client_schema.h"
#include "data/database.h"
#include "data/jet_error.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zelsap::test {
namespace {

using Rows = std::vector<std::string>;

// PGPASSWORD for the duration of a test.
class PasswordSetting {
public:
    // The constructor overwrites PGPASSWORD for the process. The destructor does not restore the
    // earlier value: it sets the suite's test password, so each loop case below ends with the
    // password the server accepts.
    explicit PasswordSetting(const std::string& password) { ::setenv("PGPASSWORD", password.c_str(), 1); }
    ~PasswordSetting() { ::setenv("PGPASSWORD", test::TestPgPassword.c_str(), 1); }
};

// Each call opens with a fresh Engine and returns the error it throws. If the open succeeds, it
// returns number 0 with a marker text, so the caller's expectations on number and text fail
// instead of the helper throwing.
RuntimeError openFailure(const std::string& address)
{
    Engine engine;
    try {
        engine.openDatabase(address);
    } catch (const RuntimeError& error) {
        return error;
    }
    return RuntimeError(0, "geöffnet");
}

// A table the server's login may not read is said to be so, not taken
// for a syntax error.
TEST(ServerEngine, aRefusedPermissionIsNamedAsSuch)
{
    PG_SERVER_OR_SKIP(server);
    const std::string address = server.newDatabase("berechtigung");
    Engine engine;
    {
        Database db = engine.openDatabase(address);
        db.execute("CREATE TABLE Geheim (x integer)");
        // Dropping the role first lets the test run against a server that still holds it from an
        // earlier run, since CREATE ROLE fails on an existing name.
        db.execute("DROP ROLE IF EXISTS zelsap_ohne_recht");
        // The role gets the test password, so the PGPASSWORD already set logs it in; it is never
        // granted anything on Geheim.
        db.execute("CREATE ROLE zelsap_ohne_recht LOGIN PASSWORD '" + test::TestPgPassword + "'");
    }
    // Everything from the last '/' of the created address is reused, so the same database is
    // reached and only the login name changes.
    const std::string other = "postgresql://zelsap_ohne_recht@127.0.0.1:" + std::to_string(server.port()) +
                              address.substr(address.rfind('/'));
    // If no error is thrown, text stays empty and the find below fails as well.
    std::string text;
    try {
        Engine().openDatabase(other).openRecordset("SELECT * FROM Geheim");
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::NoPermission) << error.description();
        text = error.description();
    }
    EXPECT_NE(text.find("Keine Berechtigung"), std::string::npos) << text;
}

TEST(ServerEngine, aFailedConnectionSaysWhatFailedAndNeverThePassword)
{
    PG_SERVER_OR_SKIP(server);
    const std::string secret = "Geheim-4711-Kennwort";
    const std::string existing = server.newDatabase("connect");
    struct Case {
        std::string address;
        std::string password;
        std::int32_t number;
        std::string says;
    };
    // The cases are a port where nothing answers, a wrong password, a database the server lacks,
    // and a password written into the address, once plainly and once with its colon encoded as
    // %3A.
    const Case cases[] = {
        {"postgresql://zelsap@127.0.0.1:1/mandant", secret, jet_error::ConnectionFailed, "Datenbankserver"},
        {existing, secret, jet_error::NotAValidPassword, "Anmeldung abgelehnt"},
        {server.address("gibtsnicht"), test::TestPgPassword, jet_error::FileNotFound, "gibt es auf dem Server nicht"},
        {"postgresql://zelsap:" + secret + "@127.0.0.1:" + std::to_string(server.port()) + "/postgres",
         test::TestPgPassword, jet_error::ConnectionFailed, "darf kein Passwort enthalten"},
        // The colon percent-encoded: a password all the same.
        {"postgresql://zelsap%3A" + secret + "@127.0.0.1:" + std::to_string(server.port()) + "/postgres",
         test::TestPgPassword, jet_error::ConnectionFailed, "darf kein Passwort enthalten"},
    };
    for (const Case& c : cases) {
        // The setting is scoped to one iteration, so each case has its own PGPASSWORD and the next
        // case starts from the restored one.
        PasswordSetting password(c.password);
        const RuntimeError error = openFailure(c.address);
        EXPECT_EQ(error.number(), c.number) << c.address;
        EXPECT_NE(error.description().find(c.says), std::string::npos) << error.description();
        // The secret must be absent even in the cases that carry it inside the address itself.
        EXPECT_EQ(error.description().find(secret), std::string::npos) << error.description();
    }
}

// Every test gets its own server database, filled by makeFixtureDb, and one connection to it in
// db; other connections are opened from address.
class ServerClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        PG_SERVER_OR_SKIP(server);
        address = test::makeFixtureDb(engine, server.newDatabase("server_client"));
        db = engine.openDatabase(address);
    }
    // The rows come back as strings, one per row, with the named fields joined by '|' through
    // test::dump.
    Rows query(const std::string& sql, const std::vector<std::string>& fields)
    {
        Recordset rs = db.openRecordset(sql);
        return test::dump(rs, fields);
    }

    Engine engine;
    std::string address;
    Database db;
};

TEST_F(ServerClient, textsCompareWithoutRegardToCaseAsInJet)
{
    // Equality on text must ignore case as Jet does, so the capitalised literal still finds item
    // 1; the second query checks the same for umlauts and ß.
    EXPECT_EQ(query("SELECT PoNr FROM AllgPostenDaten WHERE PoKurzBezeich = 'HAUPTMIETZINS'", {"PoNr"}), Rows{"1"});
    EXPECT_EQ(query("SELECT BnBnNr FROM BestandnehmerDaten WHERE BnName = 'größ öztürk'", {"BnBnNr"}), Rows{"2"});
}

TEST_F(ServerClient, moneyAddsUpExactly)
{
    // Ten amounts of 0.1 sum to 0.9999999999999999 in binary doubles, so the exact 1.0 below holds
    // only if the column adds as exact decimals.
    for (int i = 0; i < 10; ++i)
        db.execute("INSERT INTO Vorschreibungen (VoPoObjNr, VoPoBeNr, VoPoNr, VoPoMwstProzent, VoPoBetrag, VoPoAbDatum, "
                   "VoPoBisDatum) VALUES (200, 1, 1, 20, 0.1, '2024-01-01', '2024-12-31')");
    // Only object 200, the object the inserts use, is summed.
    Recordset rs = db.openRecordset("SELECT SUM(VoPoBetrag) AS s FROM Vorschreibungen WHERE VoPoObjNr = 200");
    EXPECT_EQ(rs.field("s").asDouble(), 1.0);
}

TEST_F(ServerClient, aTableWithoutKeyIsReadOnlyAndTheChargesHaveOne)
{
    Recordset keys = db.openRecordset("SELECT * FROM BeSchlDaten");
    EXPECT_FALSE(keys.updatable());
    try {
        // edit must throw NotUpdatable; ADD_FAILURE is reached only if it does not.
        keys.edit();
        ADD_FAILURE() << "a table without key cannot be edited";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::NotUpdatable);
    }
    // The selection holds only a non-key column, yet the recordset is updatable, because it writes
    // by its table's key.
    EXPECT_TRUE(db.openRecordset("SELECT VoPoMwstProzent FROM Vorschreibungen").updatable());
}

TEST_F(ServerClient, aDuplicateKeyIsError3022AndChangesNothing)
{
    // PoNr 1 exists already, so the insert must fail with Jet's duplicate-key number.
    EXPECT_EQ(test::errorOf([&] { db.execute("INSERT INTO AllgPostenDaten (PoNr) VALUES (1)"); }),
              jet_error::DuplicateKey);
    Recordset rs = db.openRecordset("SELECT * FROM AllgPostenDaten ORDER BY PoNr");
    // The first row in PoNr order is 1; setting it to 2 collides with the next item's key.
    rs.edit();
    rs.setField("PoNr", Variant(std::int32_t{2})); // the number of the next item
    EXPECT_EQ(test::errorOf([&] { rs.update(); }), jet_error::DuplicateKey);
    // The list is unchanged, so neither the failed insert nor the failed update left a row behind.
    EXPECT_EQ(query("SELECT PoNr FROM AllgPostenDaten ORDER BY PoNr", {"PoNr"}), (Rows{"1", "2", "3", "8"}));
}

TEST_F(ServerClient, aRowChangedByAnotherWorkstationIsNotOverwrittenBlindly)
{
    Engine other;
    // A second Engine with its own connection plays the other workstation.
    Database elsewhere = other.openDatabase(address);
    Recordset rs = db.openRecordset("SELECT * FROM AllgEinstellungen WHERE AllgEinstNr = 10");
    // ASSERT ends the test here if the row is missing, so edit never runs on an empty recordset.
    ASSERT_EQ(rs.recordCount(), 1);
    // The other workstation's write of another row stays; a row it removed
    // is not brought back.
    elsewhere.execute("UPDATE AllgEinstellungen SET AllgEinstWert = '0' WHERE AllgEinstNr = 13");
    elsewhere.execute("DELETE * FROM AllgEinstellungen WHERE AllgEinstNr = 10");
    rs.edit();
    rs.setField("AllgEinstWert", Variant("0"));
    try {
        // The row was deleted underneath, so the update must report a write conflict rather than
        // insert row 10 again or silently change nothing.
        rs.update();
        ADD_FAILURE() << "the row is gone";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::WriteConflict);
    }
    // Row 13 keeps the other connection's '0' and row 10 stays gone.
    EXPECT_EQ(query("SELECT * FROM AllgEinstellungen ORDER BY AllgEinstNr", {"AllgEinstNr", "AllgEinstWert"}),
              (Rows{"13|0", "99|x"}));
}

// The same query asked unit after unit is read once for the object; every
// ask still gets the rows it would get asked alone, as on the embedded engine.
TEST_F(ServerClient, askingUnitAfterUnitGivesEachTheRowsItWouldGetAlone)
{
    Engine fileEngine;
    // The same fixture built as an embedded file gives the reference rows each server ask is
    // compared with.
    const std::string file = test::makeFixtureDb(fileEngine, test::freshFolder("server_asks").string() + "/M001.db");
    Database embedded = fileEngine.openDatabase(file, false, false, ";pwd=" + test::FixturePassword);
    const auto charges = [](int object, int unit) {
        return "SELECT VoPoNr, VoPoBetrag, VoPoAbDatum, ObjPoPlazierungNr, VoPoBeNr FROM Vorschreibungen LEFT JOIN "
               "ObjEntgPoDaten ON (Vorschreibungen.VoPoNr = ObjEntgPoDaten.ObjPoNr) AND (Vorschreibungen.VoPoObjNr = "
               "ObjEntgPoDaten.ObjPoObjNr) WHERE VoPoObjNr = " + std::to_string(object) + " AND VoPoBeNr = " +
               std::to_string(unit) + " AND VoPoAbDatum <= datevalue('31.03.2024') AND VoPoBetrag <> 0 "
               "ORDER BY ObjPoPlazierungNr, VoPoAbDatum, VoPoBetrag";
    };
    const auto tenant = [](int object, int unit, int number) {
        return "SELECT * from Bestandnehmerdaten where bnobjnr=" + std::to_string(object) + " and bnbenr=" +
               std::to_string(unit) + " and bnbnnr=" + std::to_string(number);
    };
    // Units with rows and without, one asked again, another object between.
    const std::pair<int, int> units[] = {{105, 1}, {105, 2}, {105, 3}, {105, 9}, {105, 1}, {107, 1}, {105, 2}, {107, 2}};
    for (const auto& [object, unit] : units) {
        Recordset onFile = embedded.openRecordset(charges(object, unit));
        Recordset onServer = db.openRecordset(charges(object, unit));
        const std::vector<std::string> fields = {"VoPoNr", "VoPoBetrag", "VoPoAbDatum", "ObjPoPlazierungNr"};
        // The message names object and unit, so a mismatch points at the ask that differs.
        EXPECT_EQ(test::dump(onServer, fields), test::dump(onFile, fields)) << object << "/" << unit;
    }
    // Grouped by the asked column: each ask's group, or none.
    for (const int position : {1, 1, 2, 3, 1, 2}) {
        const std::string shares = "SELECT BeSchlSchlPos, SUM(BeSchlBetrag) AS s, COUNT(*) AS n FROM BeSchlDaten "
                                   "WHERE BeSchlObjNr = 105 AND BeSchlSchlPos = " + std::to_string(position) +
                                   " AND datevalue('01.03.2024') BETWEEN BeSchlAbdatum AND BeSchlBisdatum "
                                   "GROUP BY BeSchlSchlPos";
        Recordset onFile = embedded.openRecordset(shares);
        Recordset onServer = db.openRecordset(shares);
        EXPECT_EQ(test::dump(onServer, {"BeSchlSchlPos", "s", "n"}), test::dump(onFile, {"BeSchlSchlPos", "s", "n"}))
            << position;
    }
    // The tenant query spells the table and column names in other case than elsewhere; the pairs
    // repeat as well.
    const int tenants[][3] = {{105, 1, 1}, {105, 2, 2}, {105, 2, 1}, {105, 3, 1}, {105, 3, 2}, {105, 1, 1}};
    for (const auto& t : tenants) {
        Recordset onFile = embedded.openRecordset(tenant(t[0], t[1], t[2]));
        Recordset onServer = db.openRecordset(tenant(t[0], t[1], t[2]));
        EXPECT_EQ(test::dump(onServer, {"BnName", "BnMwstProzent"}), test::dump(onFile, {"BnName", "BnMwstProzent"}))
            << t[1] << "/" << t[2];
    }
}

TEST_F(ServerClient, aWriteOfThisProgramBetweenTwoAsksIsSeenByTheNext)
{
    const auto amounts = [&](int unit) {
        return query("SELECT VoPoBetrag, VoPoBeNr FROM Vorschreibungen WHERE VoPoObjNr = 105 AND VoPoBeNr = " +
                         std::to_string(unit) + " AND VoPoNr = 1",
                     {"VoPoBetrag"});
    };
    EXPECT_EQ(amounts(1), Rows{"350"});
    // This second unit of object 105 is the point from which rows are read ahead, per the existing
    // comment.
    EXPECT_EQ(amounts(2), Rows{"333.33"}); // from here on read ahead for object 105
    // The write goes through the same connection; the next ask for unit 1 must show 300, not the
    // read-ahead 350.
    db.execute("UPDATE Vorschreibungen SET VoPoBetrag = 300 WHERE VoPoObjNr = 105 AND VoPoBeNr = 1 AND VoPoNr = 1");
    EXPECT_EQ(amounts(1), Rows{"300"});
    EXPECT_EQ(amounts(2), Rows{"333.33"});
    // Through another connection of the program, and through a recordset.
    Engine other;
    Database elsewhere = other.openDatabase(address);
    // The write comes through a second connection of the program, and unit 2's next ask must see
    // 222 too.
    elsewhere.execute("UPDATE Vorschreibungen SET VoPoBetrag = 222 WHERE VoPoObjNr = 105 AND VoPoBeNr = 2 AND VoPoNr = 1");
    EXPECT_EQ(amounts(2), Rows{"222"});
    Recordset rs = db.openRecordset("SELECT * FROM Vorschreibungen WHERE VoPoObjNr = 105 AND VoPoBeNr = 1 AND VoPoNr = 1");
    rs.edit();
    rs.setField("VoPoBetrag", Variant(310.0));
    rs.update();
    // A write through a recordset's edit and update must also reach the next ask, printed as 310
    // by the '%.10g' format of shown.
    EXPECT_EQ(amounts(1), Rows{"310"});
}

TEST_F(ServerClient, aReadAheadThatFailsForOtherUnitsLeavesEachAskAsItWas)
{
    // Unit 2's rows divide by zero; units 1 and 3 do not.
    const auto quotients = [&](int unit) {
        // Unit 1 gives 100 / (1 - 2) = -100, and unit 2 divides by zero. Unit 3 has no row with
        // VoPoNr 1, so its ask is empty even though reading ahead for object 105 would meet unit
        // 2's zero.
        return query("SELECT VoPoNr, 100 / (VoPoBeNr - 2) AS q, VoPoBeNr FROM Vorschreibungen WHERE VoPoObjNr = 105 "
                     "AND VoPoBeNr = " + std::to_string(unit) + " AND VoPoNr = 1",
                     {"q"});
    };
    EXPECT_EQ(quotients(1), Rows{"-100"});
    EXPECT_EQ(quotients(3), Rows{});
    EXPECT_EQ(quotients(1), Rows{"-100"});
    // Only asking unit 2 itself fails, and division by zero surfaces as Jet's DataTypeMismatch.
    EXPECT_EQ(test::errorOf([&] { quotients(2); }), jet_error::DataTypeMismatch);
}

TEST_F(ServerClient, aDatabaseThatHoldsAClientIsNotMadeAgain)
{
    db.close();
    try {
        // The address already holds the fixture's client tables, so creating a client database
        // there must throw DatabaseExists with a text saying so.
        createClientDatabase(engine, address, {});
        ADD_FAILURE() << "the client tables exist";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::DatabaseExists);
        EXPECT_NE(error.description().find("bereits die Tabellen eines Mandanten"), std::string::npos);
    }
}

TEST(ServerEngine, aCopyThatWouldLoseAValueLeavesTheTargetAsItWas)
{
    PG_SERVER_OR_SKIP(server);
    Engine engine;
    const std::string file = test::makeFixtureDb(engine, test::freshProcessFolder("data/copy_loses").string() + "/M001.db");
    {
        // Five decimals: more than a money column of the server holds.
        Database db = engine.openDatabase(file, false, false, ";pwd=" + test::FixturePassword);
        // Only the row whose amount is 50.5 is changed, to an amount with five decimals.
        db.execute("UPDATE BeSchlDaten SET BeSchlBetrag = 50.12345 WHERE BeSchlBeNr = 1 AND BeSchlSchlPos = 1 "
                   "AND BeSchlBetrag = 50.5");
    }
    const std::string target = server.newDatabase("copy_loses");
    std::vector<std::string> done;
    try {
        copyClientDatabase(engine, file, target, test::FixturePassword,
                           [&](const CopiedTable& table) { done.push_back(table.name); });
        ADD_FAILURE() << "the copy must not round the key amount";
    } catch (const RuntimeError& error) {
        EXPECT_NE(error.description().find("Tabelle BeSchlDaten, Zeile "), std::string::npos) << error.description();
        EXPECT_NE(error.description().find("Spalte BeSchlBetrag"), std::string::npos) << error.description();
    }
    // Seven tables were reported done, yet the target must end with no table in its public schema,
    // so the whole copy is undone.
    EXPECT_EQ(done.size(), 7u); // the tables before it
    Database left = engine.openDatabase(target);
    EXPECT_EQ(left.openRecordset("SELECT COUNT(*) AS n FROM information_schema.tables WHERE table_schema = 'public'")
                  .field("n")
                  .asLong(),
              0);
}

TEST(ServerEngine, moneyComputedInFloatingPointIsCopiedAsTheAmountItStandsFor)
{
    PG_SERVER_OR_SKIP(server);
    Engine engine;
    const std::string file = test::makeFixtureDb(engine, test::freshProcessFolder("data/copy_noise").string() + "/M001.db");
    {
        // What a program that added amounts as doubles stores in a REAL column.
        Database db = engine.openDatabase(file, false, false, ";pwd=" + test::FixturePassword);
        // Both values are doubles that miss 20.55 and 43.425 by float noise; the copy must store
        // the decimal amounts they stand for.
        db.execute("UPDATE BeSchlDaten SET BeSchlBetrag = 20.549999999999997 WHERE BeSchlBetrag = 50.5");
        db.execute("UPDATE Vorschreibungen SET VoPoBetrag = 43.425000000000004");
    }
    const std::string target = server.newDatabase("copy_noise");
    copyClientDatabase(engine, file, target, test::FixturePassword, [](const CopiedTable&) {});
    Database copy = engine.openDatabase(target);
    Recordset rs = copy.openRecordset("SELECT DISTINCT VoPoBetrag FROM Vorschreibungen");
    // Every Vorschreibungen row got the same value, so DISTINCT leaves the single rounded amount.
    EXPECT_EQ(test::dump(rs, {"VoPoBetrag"}), Rows{"43.425"});
    Recordset keys = copy.openRecordset("SELECT DISTINCT BeSchlBetrag FROM BeSchlDaten WHERE BeSchlBetrag < 21 ORDER BY BeSchlBetrag");
    // Below 21, the fixture's other amounts 3 and 10 stay, and the changed rows appear as 20.55.
    EXPECT_EQ(test::dump(keys, {"BeSchlBetrag"}), (Rows{"3", "10", "20.55"}));
}

} // namespace
} // namespace zelsap::test
