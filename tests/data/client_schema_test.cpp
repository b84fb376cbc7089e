// A new client database: encrypted, never over an existing file, and a demo
// client that exercises what the export distinguishes.
#include "support/files.h"
#include "support/fixture.h"
#include "support/test_name.h"

#include "data/client_schema.h"
#include "data/jet_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace zelsap::test {
namespace {

class ClientSchema : public ::testing::Test {
protected:
    void SetUp() override { dir = test::freshProcessFolder("data/" + test::testName()).string(); }

    // Runs sql and returns one field of every row as text, through test::dump.
    std::vector<std::string> column(Database& db, const std::string& sql, const std::string& field)
    {
        Recordset rs = db.openRecordset(sql);
        return test::dump(rs, {field});
    }

    Engine engine;
    std::string dir;
};

TEST_F(ClientSchema, newDatabaseIsEncryptedAndNeverReplacesAFile)
{
    const std::string path = dir + "/M001.db";
    createClientDatabase(engine, path, "geheim").close();
    // Opening without the password must fail, and opening with it must show the empty table.
    EXPECT_THROW(engine.openDatabase(path).close(), RuntimeError);
    Database db = engine.openDatabase(path, false, false, ";pwd=geheim");
    EXPECT_EQ(db.openRecordset("SELECT * FROM Vorschreibungen").recordCount(), 0);
    db.close();

    const std::string bytes = test::fileBytes(path);
    // A second create on the same path must fail with FileExists and leave the bytes as they were.
    try {
        createClientDatabase(engine, path, "geheim");
        ADD_FAILURE() << "an existing file was overwritten";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), jet_error::FileExists);
    }
    EXPECT_EQ(test::fileBytes(path), bytes);
}

// The file is a standard SQLCipher database: the sqlcipher shell reads it
// with the password and only with it.
TEST_F(ClientSchema, sqlcipherShellReadsItOnlyWithThePassword)
{
    if (!std::filesystem::exists("/usr/bin/sqlcipher"))
        GTEST_SKIP() << "no sqlcipher shell installed";
    const std::string path = dir + "/M001.db";
    Database db = createClientDatabase(engine, path, "geheim");
    fillDemoData(db, 2024);
    db.close();
    auto shell = [&](const std::string& script) {
        // The script goes to the shell through printf. stderr is merged into the output, so the
        // "not a database" error can be read from it.
        const std::string command = "printf '" + script + "' | /usr/bin/sqlcipher '" + path + "' 2>&1";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            ::pclose(pipe);
        }
        return out;
    };
    // With the key, the shell counts 8 rows in AllgPostenDaten for the 2024 demo data; without it,
    // the shell cannot read the file.
    EXPECT_EQ(shell("PRAGMA key=\"geheim\";\nSELECT count(*) FROM AllgPostenDaten;\n"), "8\n");
    EXPECT_NE(shell("SELECT count(*) FROM AllgPostenDaten;\n").find("not a database"), std::string::npos);
}

TEST_F(ClientSchema, datesMustBeStoredInIsoForm)
{
    Database db = createClientDatabase(engine, dir + "/M001.db", "geheim");
    EXPECT_NO_THROW(db.execute("INSERT INTO ObjDaten (ObjNummer, ObjRdStatusDatum) VALUES (1, '2024-02-29')"));
    // 2024-02-29 is a real leap day and is stored. 2023-02-29 does not exist, and the dotted form,
    // the unpadded month and the added time are all refused.
    for (const char* wrong : {"'2023-02-29'", "'1.3.2024'", "'2024-3-1'", "'2024-03-01 10:00'"})
        EXPECT_THROW(db.execute(std::string("INSERT INTO ObjDaten (ObjNummer, ObjRdStatusDatum) VALUES (2, ") + wrong + ")"),
                     RuntimeError)
            << wrong;
}

// An account names each unit of an object, or the whole object, once.
TEST_F(ClientSchema, accountMasterKeyAllowsNoRowTwice)
{
    Database db = createClientDatabase(engine, dir + "/M001.db", "geheim");
    const auto insert = [&](const std::string& values) {
        db.execute("INSERT INTO ObjKanzleiKontenstamm (KtoNr, KtoObjNr, KtoBeNr, KtoBezeich) VALUES (" + values + ")");
    };
    // A NULL unit counts as a value of the key: (1, 100, NULL) may appear once next to (1, 100,
    // 3).
    for (const char* ok : {"1, 100, NULL, 'a'", "1, 100, 3, 'a'", "1, 200, NULL, 'a'", "2, 100, NULL, 'b'"})
        EXPECT_NO_THROW(insert(ok)) << ok;
    // Repeating a row is refused, and so is a NULL account or object number.
    for (const char* twice : {"1, 100, NULL, 'x'", "1, 100, 3, 'x'", "NULL, 100, 4, 'x'", "1, NULL, 4, 'x'"})
        EXPECT_THROW(insert(twice), RuntimeError) << twice;
}

TEST_F(ClientSchema, demoClientCoversWhatTheExportDistinguishes)
{
    Database db = createClientDatabase(engine, dir + "/M001.db", "geheim");
    fillDemoData(db, 2024);
    using Rows = std::vector<std::string>;
    // Five different VAT percentages appear in the demo postings.
    EXPECT_EQ(column(db, "SELECT DISTINCT PoMwstProz FROM AllgPostenDaten ORDER BY PoMwstProz", "PoMwstProz"),
              (Rows{"0", "10", "20", "98", "99"}));
    EXPECT_EQ(column(db, "SELECT COUNT(*) AS n FROM AllgPostenDaten WHERE Lohncode IS NULL", "n"), Rows{"3"});
    EXPECT_EQ(column(db, "SELECT DISTINCT aktpas FROM BestandnehmerDaten WHERE persnr IS NOT NULL ORDER BY aktpas",
                     "aktpas"),
              (Rows{"0", "1"}));
    // An item charged in object 210 that the object does not list.
    EXPECT_EQ(column(db,
                     "SELECT COUNT(*) AS n FROM Vorschreibungen LEFT JOIN ObjEntgPoDaten ON VoPoNr = ObjPoNr AND "
                     "VoPoObjNr = ObjPoObjNr WHERE VoPoObjNr = 210 AND ObjPoNr IS NULL",
                     "n"),
              Rows{"3"});
    // Objects with ObjMonübKz = 0 carry two different status dates.
    EXPECT_EQ(column(db, "SELECT COUNT(DISTINCT ObjRdStatusDatum) AS n FROM ObjDaten WHERE ObjMonübKz = 0", "n"),
              Rows{"2"});
    EXPECT_EQ(column(db, "SELECT MwstValidFrom FROM AllgMwstDaten WHERE MwstValidFrom > '2024-01-01'", "MwstValidFrom"),
              Rows{"2024-07-01"});
    // The exchange rate must come back as "13.7603".
    EXPECT_EQ(column(db, "SELECT MandEurKurs FROM AllgMandDaten", "MandEurKurs"), Rows{"13.7603"});
    // Mailing addresses of two tenants, four key amounts for each of the ten
    // units, and names with umlauts kept as written.
    EXPECT_EQ(column(db,
                     "SELECT VersandObjNr || '/' || VersandBeNr || '/' || VersandBnNr AS k FROM Versandadressen "
                     "ORDER BY k",
                     "k"),
              (Rows{"105/3/1", "210/1/1"}));
    EXPECT_EQ(column(db, "SELECT COUNT(*) AS n FROM BeSchlDaten", "n"), Rows{"40"});
    EXPECT_EQ(column(db, "SELECT BnName FROM BestandnehmerDaten WHERE BnName LIKE '%ö%' ORDER BY BnName", "BnName"),
              (Rows{"Bäckerei Schön OG", "Größbauer Maria", "Gößweiner Brigitte", "Pröll Günther",
                    "Würstelstand Zöchling KG"}));
    // Accounts over a unit subset, a whole object, and an object left out
    // of monthly processing.
    EXPECT_EQ(column(db,
                     "SELECT KtoNr || ':' || KtoObjNr || ':' || ifnull(KtoBeNr, '*') AS k FROM ObjKanzleiKontenstamm "
                     "ORDER BY KtoNr, KtoObjNr, KtoBeNr",
                     "k"),
              (Rows{"1000:105:1", "1000:105:2", "1000:210:*", "2000:318:*", "3000:420:*"}));
}

} // namespace
} // namespace zelsap::test
