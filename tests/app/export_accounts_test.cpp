// zelsap export --accounts: the account form's run without a window, on a
// client filled row by row.
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zelsap::test {
namespace {

// One record of item 3 (wage code 815) for March 2005.
std::string sapRecord(const std::string& persnr, const std::string& amount)
{
    return "31205" + persnr + amount + "0815" + "1\r\n";
}

// Object 101 with three employees, 102 with one and a garage of kind 99,
// 103 left out of monthly processing. Account 500 names units 1 and 3 of
// 101 and every unit of 102; account 600 unit 1 of 102; account 700 the
// object 103.
void accountsClient(ClientFolder& m)
{
    m.item(3, "Hauptmiete", 10, "815");
    const auto unit = [&](int obj, int be, const std::string& persnr, double amount, int art = 1) {
        m.unit(obj, be, 1, art);
        m.tenant(obj, be, 1, "Mieter " + persnr, persnr);
        m.charge(obj, be, 3, amount, 10, "2005-01-01", "2005-12-31");
    };
    for (const int obj : {101, 102, 103}) {
        m.object(obj, "2005-03-31", obj == 103 ? 1 : 0);
        m.objectItem(obj, 3, 1);
    }
    unit(101, 1, "1011", 100);
    unit(101, 2, "1012", 200);
    unit(101, 3, "1013", 300);
    unit(102, 1, "1021", 400);
    unit(102, 2, "1022", 50, 99);
    unit(103, 1, "1031", 999);
    m.account(500, 101, 1);
    m.account(500, 101, 3);
    m.account(500, 102);
    m.account(600, 102, 1);
    m.account(700, 103);
}

TEST(ExportAccounts, WritesTheRecordsOfTheAccountsObjectsAndUnits)
{
    ClientFolder m("konten_golden", "2005-03-31");
    accountsClient(m);
    m.close();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string sap;
    };
    const Case cases[] = {
        {"standard: a unit subset, all units, kind 99 left out",
         {"--accounts", "500-600"},
         sapRecord("1011", "0000000100,00") + sapRecord("1013", "0000000300,00") + sapRecord("1021", "0000000400,00")},
        {"month: kind 99 included", {"--accounts", "500-600", "--month", "03.05"},
         sapRecord("1011", "0000000100,00") + sapRecord("1013", "0000000300,00") + sapRecord("1021", "0000000400,00")
             + sapRecord("1022", "0000000050,00")},
        {"period of two months", {"--accounts", "500-600", "--period", "02.05-03.05"},
         sapRecord("1011", "0000000200,00") + sapRecord("1013", "0000000600,00") + sapRecord("1021", "0000000800,00")
             + sapRecord("1022", "0000000100,00")},
        {"one unit, and an object left out of monthly processing", {"--accounts", "600-700", "--month", "03.05"},
         sapRecord("1021", "0000000400,00")},
    };
    const auto output = m.dir() / "Output.txt";
    for (const Case& fall : cases) {
        SCOPED_TRACE(fall.name);
        std::filesystem::remove(output);
        std::vector<std::string> args = {"export", "--db", m.dbPath()};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const ProgramResult e = zelsap(args, m.dir());
        EXPECT_EQ(e.status, 0) << e.err;
        EXPECT_EQ(readFile(output.string()), fall.sap);
        EXPECT_NE(e.out.find("SAP-Datei: " + output.string()), std::string::npos) << e.out;
        EXPECT_NE(e.out.find("Protokoll: " + (m.dir() / "Output.pdf").string()), std::string::npos) << e.out;
    }

    // The object range gives the same records for the units the accounts select.
    const ProgramResult objects = zelsap({"export", "--db", m.dbPath(), "--objects", "101-102", "--month", "03.05"}, m.dir());
    ASSERT_EQ(objects.status, 0) << objects.err;
    std::string selected;
    std::istringstream lines(m.sapFile().value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (line.find("1012") == std::string::npos)
            selected += line + "\n";
    EXPECT_EQ(selected, cases[1].sap);
}

TEST(ExportAccounts, RangesWithoutAnObjectToExportWriteNothing)
{
    ClientFolder m("konten_leer", "2005-03-31");
    accountsClient(m);
    m.close();
    for (const char* range : {"700", "900-999"}) {
        SCOPED_TRACE(range);
        const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--accounts", range}, m.dir());
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.err.find("Keine Objekte zum Exportieren gefunden"), std::string::npos) << e.err;
        EXPECT_FALSE(std::filesystem::exists(m.dir() / "Output.txt"));
        EXPECT_FALSE(std::filesystem::exists(m.dir() / "Output.pdf"));
    }
}

// --output-dir acts as the path button: the folder is used and kept in
// setting 350 for the next run.
TEST(ExportAccounts, OutputDirIsKeptForTheNextRun)
{
    ClientFolder m("konten_ordner", "2005-03-31");
    accountsClient(m);
    m.close();
    const ProgramResult first = zelsap({"export", "--db", m.dbPath(), "--accounts", "600", "--output-dir",
                                    m.transfer().string(), "--file", "lohn.txt"},
                                   m.dir());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(readFile((m.transfer() / "lohn.txt").string()), sapRecord("1021", "0000000400,00"));
    EXPECT_TRUE(std::filesystem::exists(m.transfer() / "lohn.pdf"));

    const ProgramResult second = zelsap({"export", "--db", m.dbPath(), "--accounts", "600"}, m.dir());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(readFile((m.transfer() / "Output.txt").string()), sapRecord("1021", "0000000400,00"));
    EXPECT_FALSE(std::filesystem::exists(m.dir() / "Output.txt"));

    // A folder that does not exist is named, and nothing runs.
    const ProgramResult missing = zelsap(
        {"export", "--db", m.dbPath(), "--accounts", "600", "--output-dir", (m.dir() / "fehlt").string()}, m.dir());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Pfad nicht gefunden"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("rdnBeSAP, in cmdOK_Click"), std::string::npos) << missing.err;
}

TEST(ExportAccounts, DemoAccountsGiveAnOutputFileAndAProtocol)
{
    const auto dir = freshFolder("app/konten_demo");
    const std::string db = (dir / "mandant.db").string();
    ASSERT_EQ(zelsap({"init-db", db, "--demo"}, dir).status, 0);
    const ProgramResult e = zelsap({"export", "--db", db, "--accounts", "1000-3000"}, dir);
    ASSERT_EQ(e.status, 0) << e.err;
    // Accounts 1000 and 2000 cover every demo unit with a personnel number
    // and records (420 of account 3000 is left out of monthly processing),
    // so the file is the demo's own, in the same order.
    EXPECT_EQ(readFile(dir / "Output.txt"), goldenFile("demo.txt"));
    const std::string protocol = pdfText(dir / "Output.pdf");
    for (const char* expected : {"Protokoll zum SAP-Export", "Objekt-Nr: 00105", "Objekt-Nr: 00210", "Objekt-Nr: 00318",
                                 "Müller Johann", "Gößweiner Brigitte"})
        EXPECT_NE(protocol.find(expected), std::string::npos) << expected;
    // Account 1000 names units 1 and 2 of object 105 only.
    EXPECT_EQ(protocol.find("Bäckerei Schön OG"), std::string::npos);
}

} // namespace
} // namespace zelsap::test
