// Bad input to the engine: the Jet error number the callers test, and not
// a byte changed in any file.
#include "support/error_of.h"
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/data_source.h"
#include "data/database.h"
#include "data/jet_error.h"
#include "data/sql_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace zelsap::test {
namespace {

// Checks that bad input to the engine (missing or foreign files, wrong passwords, faulty SQL,
// misused recordsets and data sources, conflicting opens) fails with the Jet error number that
// callers test. SetUp gives each test its own folder holding a password-protected fixture, a
// second fixture made with an empty password argument, and a text file. Where a test must leave
// the files as they were, it takes a snapshot() of the folder before the failures and compares it
// afterwards. test::errorOf runs each failing action and yields its number, so one failure does
// not stop the cases after it.
class EngineErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so no two tests share files.
        dir = test::freshProcessFolder("data/" + test::testName()).string();
        client = test::makeFixtureDb(engine, dir + "/M001.db");
        plain = test::makeFixtureDb(engine, dir + "/PLAIN.db", "");
        garbage = dir + "/NOTADB.db";
        // Text that is not a database, which the engine must reject as UnrecognizedFormat with or
        // without a password.
        test::writeFile(garbage, "Das ist keine Datenbank, nur ein Text.\n");
    }

    // Every file of the folder, with a hash of its bytes.
    std::map<std::string, std::size_t> snapshot() const
    {
        // Keyed by file name, so two snapshots compare equal whatever order the directory is
        // listed in; a file added or removed also makes them differ.
        std::map<std::string, std::size_t> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            files[entry.path().filename().string()] = std::hash<std::string>{}(test::fileBytes(entry.path().string()));
        return files;
    }

    // One engine serves all opens of a test, which lets the exclusive and shared opens below see
    // each other.
    Engine engine;
    std::string dir, client, plain, garbage;
};

TEST_F(EngineErrors, openFailuresCarryTheJetNumberAndChangeNoFile)
{
    // Taken before any case, so a file made or changed by a failed open or create shows up at the
    // end.
    const auto before = snapshot();
    const std::string pwd = ";pwd=" + test::FixturePassword;
    struct Case {
        const char* what;
        std::function<void()> action;
        std::int32_t number;
    };
    const Case cases[] = {
        {"missing file", [&] { engine.openDatabase(dir + "/M999.db", false, false, pwd); }, jet_error::FileNotFound},
        {"missing folder", [&] { engine.openDatabase(dir + "/fehlt/M001.db", false, false, pwd); }, jet_error::PathNotFound},
        {"wrong password", [&] { engine.openDatabase(client, false, false, ";pwd=falsch"); }, jet_error::NotAValidPassword},
        {"no password", [&] { engine.openDatabase(client); }, jet_error::NotAValidPassword},
        {"plain file opened with password", [&] { engine.openDatabase(plain, false, false, pwd); }, jet_error::NotAValidPassword},
        {"text file", [&] { engine.openDatabase(garbage, false, false, pwd); }, jet_error::UnrecognizedFormat},
        {"text file without password", [&] { engine.openDatabase(garbage); }, jet_error::UnrecognizedFormat},
        {"create over a file", [&] { engine.createDatabase(client); }, jet_error::DatabaseExists},
    };
    // The label goes out with a failure, so a mismatch names its case.
    for (const Case& c : cases)
        EXPECT_EQ(test::errorOf(c.action), c.number) << c.what;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(EngineErrors, statementFailuresCarryTheJetNumberAndChangeNoFile)
{
    // Opened before the snapshot, so whatever the open itself writes is already in `before`.
    Database db = engine.openDatabase(client, false, false, ";pwd=" + test::FixturePassword);
    const auto before = snapshot();
    struct Case {
        const char* sql;
        std::int32_t number;
    };
    // Run through openRecordset, so each text must fail while being read or translated.
    const Case queries[] = {
        {"SELECT FROM WHERE", jet_error::SqlSyntax},
        {"SELECT * FROM ObjDaten WHERE (ObjNummer = 1", jet_error::SqlSyntax},
        {"SELECT * FROM ObjDaten WHERE ObjAnschrift = 'offen", jet_error::SqlSyntax},
        {"SELECT * FROM Fehlt", jet_error::InputTableNotFound},
        {"SELECT Fehlt FROM ObjDaten", jet_error::TooFewParameters},
        {"SELECT * FROM ObjDaten; DELETE FROM ObjDaten", jet_error::CharactersAfterEnd},
        {"SELECT * FROM ObjDaten WHERE ObjRdStatusDatum = DateValue('32.13.2024')", jet_error::DataTypeMismatch},
        {"SELECT * FROM ObjDaten WHERE ObjRdStatusDatum = DateValue(4.14e204)", jet_error::DataTypeMismatch},
        {"TRANSFORM SUM(VoPoBetrag) SELECT VoPoNr FROM Vorschreibungen GROUP BY VoPoNr PIVOT VoPoMwstProzent",
         jet_error::SqlSyntax},
    };
    for (const Case& c : queries)
        EXPECT_EQ(test::errorOf([&] { db.openRecordset(c.sql); }), c.number) << c.sql;
    // Run through execute; beyond syntax these hit table existence and the key, not-null and
    // validation rules of the fixture.
    const Case statements[] = {
        {"DROP TABLE Fehlt", jet_error::TableNotFound},
        {"CREATE TABLE ObjDaten (x Integer)", jet_error::TableExists},
        {"DELETE * FROM ObjDaten WHERE", jet_error::SqlSyntax},
        // SQLite reads a name in backquotes and would end the statement at
        // the first semicolon; a quote in the name hid it from the dialect.
        {"CREATE TABLE `a'` (x Integer); DROP TABLE ObjDaten; '", jet_error::SqlSyntax},
        // Jet has no comments: no CREATE before a hidden second statement.
        {"CREATE TABLE Neu (x Integer) --'\n; DROP TABLE ObjDaten; '", jet_error::SqlSyntax},
        {"INSERT INTO AllgPostenDaten (PoNr) VALUES (1)", jet_error::DuplicateKey},
        {"INSERT INTO AllgPostenDaten (PoKurzBezeich) VALUES ('ohne Nummer')", jet_error::NullNotAllowed},
        {"INSERT INTO Vorschreibungen VALUES (1, 1, 1, 10, 5, '1.1.2024', NULL)", jet_error::ValidationRule},
    };
    for (const Case& c : statements)
        EXPECT_EQ(test::errorOf([&] { db.execute(c.sql); }), c.number) << c.sql;
    // Below the dialect too, a second statement is refused, not dropped.
    OpenRequest request;
    request.path = client;
    request.password = test::FixturePassword;
    // Opens a connection directly, without the dialect that openRecordset and execute go through.
    const auto connection = SqlConnection::open(request);
    EXPECT_EQ(test::errorOf([&] { connection->prepare("SELECT 1; DELETE FROM ObjDaten", {}); }),
              jet_error::CharactersAfterEnd);
    // Closed before the final snapshot is taken.
    connection->close();
    // SQLite would stop reading at a NUL byte and drop the rest unseen.
    const std::string withNul("DELETE * FROM ObjDaten\0 WHERE ObjNummer = 105", 46);
    EXPECT_EQ(test::errorOf([&] { db.execute(withNul); }), jet_error::SqlSyntax);
    // Closed first, so the comparison sees the files with the database let go.
    db.close();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(EngineErrors, recordsetMisuse)
{
    Database db = engine.openDatabase(client, false, false, ";pwd=" + test::FixturePassword);
    Recordset rs = db.openRecordset("SELECT * FROM ObjDaten ORDER BY ObjNummer");
    // Each misuse fails with its own number, and the recordset stays usable for the next one.
    EXPECT_EQ(test::errorOf([&] { rs.field("Fehlt"); }), jet_error::ItemNotFound);
    EXPECT_EQ(test::errorOf([&] { rs.setField("ObjOrt", Variant("x")); }), jet_error::UpdateWithoutEdit);
    EXPECT_EQ(test::errorOf([&] { rs.findFirst("ObjNummer = = 1"); }), jet_error::CriteriaSyntax);
    // A year of five digits is refused as a criteria syntax error, not as a bad date.
    EXPECT_EQ(test::errorOf([&] { rs.findFirst("ObjRdStatusDatum < #01/01/21024#"); }), jet_error::CriteriaSyntax);
    EXPECT_EQ(test::errorOf([&] { rs.findFirst("Fehlt = 1"); }), jet_error::UnknownField);
    Recordset join = db.openRecordset(
        "SELECT * FROM ObjDaten INNER JOIN BestandseinheitsDaten ON ObjDaten.ObjNummer = BestandseinheitsDaten.BeObjNr");
    EXPECT_FALSE(join.updatable());
    // Not updatable, so edit fails at once instead of at update.
    EXPECT_EQ(test::errorOf([&] { join.edit(); }), jet_error::NotUpdatable);
    Recordset empty = db.openRecordset("SELECT * FROM ObjDaten WHERE ObjNummer = 0");
    // No rows, so there is no current record to move to or read from.
    EXPECT_EQ(test::errorOf([&] { empty.moveFirst(); }), jet_error::NoCurrentRecord);
    EXPECT_EQ(test::errorOf([&] { empty.field("ObjOrt"); }), jet_error::NoCurrentRecord);
    Recordset closed;
    // A recordset never opened fails even on eof.
    EXPECT_EQ(test::errorOf([&] { closed.eof(); }), jet_error::ObjectInvalid);

    DataSource source(engine, "VO_Data1");
    // Before a database and a record source are set, the source has no recordset.
    EXPECT_EQ(test::errorOf([&] { source.recordset(); }), jet_error::ObjectInvalid);
    source.setDatabaseName(dir + "/M999.db");
    source.setRecordSource("SELECT * FROM ObjDaten");
    // The file is only opened on refresh, so the missing path surfaces there.
    EXPECT_EQ(test::errorOf([&] { source.refresh(); }), jet_error::FileNotFound);
}

TEST_F(EngineErrors, aFailedUpdateKeepsTheRowAndTheTableAsTheyWere)
{
    Database db = engine.openDatabase(client, false, false, ";pwd=" + test::FixturePassword);
    Recordset rs = db.openRecordset("SELECT * FROM AllgPostenDaten ORDER BY PoNr");
    // Edits the first row, whose PoNr is 1.
    rs.edit();
    rs.setField("PoNr", Variant(std::int32_t{2})); // the number of the next item
    EXPECT_EQ(test::errorOf([&] { rs.update(); }), jet_error::DuplicateKey);
    // A refused update ends the edit and drops the buffer: the row shows its stored value again.
    EXPECT_FALSE(rs.editing());
    EXPECT_EQ(test::shown(rs.field("PoNr")), "1");
    Recordset again = db.openRecordset("SELECT PoNr FROM AllgPostenDaten ORDER BY PoNr");
    // Read anew to show that the table kept every key and gained none.
    EXPECT_EQ(test::dump(again, {"PoNr"}), (std::vector<std::string>{"1", "2", "3", "8"}));
}

TEST_F(EngineErrors, exclusiveOpenAndSharedOpenExcludeEachOther)
{
    const std::string pwd = ";pwd=" + test::FixturePassword;
    {
        // True asks for exclusive use; the handle is released at the end of the block.
        Database exclusive = engine.openDatabase(client, true, false, pwd);
        EXPECT_EQ(test::errorOf([&] { engine.openDatabase(client, false, false, pwd); }), jet_error::FileInUse);
    }
    // Now possible, since the exclusive handle is gone; while it stays open it blocks the
    // exclusive open that follows.
    Database shared = engine.openDatabase(client, false, false, pwd);
    EXPECT_EQ(test::errorOf([&] { engine.openDatabase(client, true, false, pwd); }), jet_error::ExclusiveInUse);
}

} // namespace
} // namespace zelsap::test
