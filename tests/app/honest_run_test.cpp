// What a run stores and what it says about itself: a refused run stores
// nothing, a real one stores what it was asked to; any error the run
// reports makes its status at least 3 and is named in the ledger; a client
// that lacks what the run reads, a month before the VAT table and a demo
// over someone else's client are refused before anything is written.
#include "support/database_content.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include "data/client_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// One employee (SampleClient::employee); account 7 names the object.
void oneEmployee(ClientFolder& m)
{
    m.employee();
    m.account(7, 105);
}

std::vector<std::string> settings(const ClientFolder& m)
{
    const auto content = databaseContent(m.dbPath(), databasePassword());
    const auto it = content.tables.find("AllgEinstellungen");
    return it == content.tables.end() ? std::vector<std::string>{} : it->second;
}

TEST(HonestRun, ARefusedRunStoresNoSettingAndARealRunStoresWhatItWasAskedFor)
{
    ClientFolder m("ehrlich_einstellungen", "2005-03-31");
    oneEmployee(m);
    m.close();
    const fs::path folder = m.dir() / "sap";
    fs::create_directories(folder);
    const std::optional<std::string> before = readFile(m.dbPath());
    ASSERT_TRUE(settings(m).empty());

    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"--accounts", "9-1", "--output-dir", folder.string(), "--item-numbers"},
          {"--accounts", "7", "--output-dir", folder.string(), "--month", "13.05", "--no-leer"},
          {"--objects", "105", "--month", "02.1900", "--item-numbers", "--euro"}}) {
        std::vector<std::string> args = {"export", "--db", m.dbPath()};
        args.insert(args.end(), refused.begin(), refused.end());
        const ProgramResult e = zelsap(args, m.dir());
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_EQ(readFile(m.dbPath()), before) << refused[1];
    }

    const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--accounts", "7", "--output-dir", folder.string(),
                               "--item-numbers"},
                              m.dir());
    ASSERT_EQ(e.status, 0) << e.err;
    const std::vector<std::string> saved = settings(m);
    EXPECT_EQ(saved.size(), 7u);
    EXPECT_NE(std::find(saved.begin(), saved.end(),
                        "350|" + folder.string() + "/|Pfad für die SAP-Ausgabe Datei"),
              saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "12|1|Zinsliste PostenNr mitdrucken (1=mitdrucken)"),
              saved.end());
}

// The client database refuses every write, as on a full disk: the settings
// cannot be stored, the run goes on with the boxes as asked, and says so.
TEST(HonestRun, ASettingThatCannotBeStoredIsReportedAndStillAppliesToTheRun)
{
    ClientFolder m("ehrlich_volle_platte", "2005-03-31");
    oneEmployee(m);
    m.close();
    const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--item-numbers", "--euro"}, m.dir(), {},
                              {"LD_PRELOAD=" ZELSAP_FAULT_PRELOAD, "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
                               "ZELSAP_TEST_VFS_FILES=" + m.dbPath(), "ZELSAP_TEST_VFS_FAIL_AT=1"});
    EXPECT_EQ(e.status, 3) << e.err;
    EXPECT_NE(e.err.find("Fehler "), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("Export beendet, aber unvollständig"), std::string::npos) << e.err;
    EXPECT_EQ(m.sapFile(), "312054711""0000000350,00""0815""1\r\n");
    EXPECT_TRUE(settings(m).empty());
    // The item numbers stand in front of the item texts all the same.
    const std::string protocol = pdfText(m.transfer() / "wsasap.pdf");
    EXPECT_NE(protocol.find("03 Hauptmiete"), std::string::npos) << protocol;
    const std::string book = fileBytes(m.transfer() / "wsasap.ledger");
    EXPECT_NE(book.find("\"ende\":\"unvollstaendig\""), std::string::npos) << book;
    EXPECT_NE(book.find("\"fehler\":[\"Fehler "), std::string::npos) << book;
}

// A run that leaves no record out but reports an error (here a charge row
// that ends before it starts) has not finished cleanly.
TEST(HonestRun, AReportedErrorWithoutARecordLeftOutEndsWithThree)
{
    ClientFolder m("ehrlich_meldung", "2005-03-31");
    oneEmployee(m);
    m.charge(105, 12, 3, 10, 10, "2005-03-31", "2005-03-20");
    m.close();
    const ProgramResult e = zelsap({"export", "--db", m.dbPath()}, m.dir());
    EXPECT_EQ(e.status, 3) << e.err;
    EXPECT_NE(e.out.find("Ausgelassen: 0 Sätze, 1 Fehlermeldungen"), std::string::npos) << e.out;
    EXPECT_EQ(m.sapFile(), "312054711""0000000350,00""0815""1\r\n");
    const std::string book = fileBytes(m.transfer() / "wsasap.ledger");
    EXPECT_NE(book.find("\"ende\":\"unvollstaendig\""), std::string::npos) << book;
    EXPECT_NE(book.find("vor ihrem Beginn"), std::string::npos) << book;
}

TEST(HonestRun, AClientWithoutWhatTheRunReadsIsRefusedNamingTableAndColumn)
{
    struct Case {
        const char* name;
        std::vector<std::string> sql;
        const char* gap;
    };
    // The engine here cannot drop a column: the table is made anew without it.
    const Case cases[] = {
        {"ohne_mwst", {"DROP TABLE AllgMwstDaten"}, "Tabelle AllgMwstDaten"},
        {"ohne_persnr",
         {"ALTER TABLE BestandnehmerDaten RENAME TO Alt",
          "CREATE TABLE BestandnehmerDaten AS SELECT BnObjNr, BnBeNr, BnBnNr, BnName, BnName2, BnMwstProzent, "
          "BnMwstAusweis, BnVorschreibArtSymbol, BnAuszugsDatum, BnBefristungsDatum, aktpas FROM Alt",
          "DROP TABLE Alt"},
         "Spalte BestandnehmerDaten.persnr"},
    };
    for (const Case& f : cases) {
        SCOPED_TRACE(f.name);
        ClientFolder m(std::string("ehrlich_") + f.name, "2005-03-31");
        oneEmployee(m);
        for (const std::string& sql : f.sql)
            m.sql(sql);
        m.close();
        fs::create_directories(m.transfer());
        std::ofstream(m.transfer() / "wsasap.txt", std::ios::binary) << "frueher\r\n";
        const std::optional<std::string> before = readFile(m.dbPath());

        const ProgramResult e = zelsap({"export", "--db", m.dbPath()}, m.dir());
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find("Der Mandantendatenbank fehlt, was der Export liest: " + std::string(f.gap) + "."),
                  std::string::npos)
            << e.err;
        EXPECT_EQ(m.sapFile(), "frueher\r\n");
        EXPECT_EQ(readFile(m.dbPath()), before);

        const ProgramResult c = zelsap({"check", "--db", m.dbPath()}, m.dir());
        EXPECT_EQ(c.status, 3) << c.err;
        EXPECT_NE(c.out.find(f.gap), std::string::npos) << c.out;
    }
}

TEST(HonestRun, AMonthBeforeTheVatTableIsRefusedAndFourDigitYearsAreTheSameMonth)
{
    ClientFolder m("ehrlich_mwst_vorher", "2005-03-31");
    oneEmployee(m);
    m.close();
    fs::create_directories(m.transfer());
    std::ofstream(m.transfer() / "wsasap.txt", std::ios::binary) << "frueher\r\n";
    for (const std::vector<std::string>& selection :
         {std::vector<std::string>{"--month", "02.1900"}, {"--period", "12.1999-03.05"}}) {
        const ProgramResult e = zelsap({"export", "--db", m.dbPath(), selection[0], selection[1]}, m.dir());
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.err.find("liegt vor dem ersten Monat der MwSt-Tabelle (AllgMwstDaten gilt ab 01.01.2000)"),
                  std::string::npos)
            << e.err;
        EXPECT_EQ(e.err.find("Fehler 9"), std::string::npos) << e.err;
        EXPECT_EQ(m.sapFile(), "frueher\r\n");
    }
    const ProgramResult shortcut = zelsap({"export", "--db", m.dbPath(), "--month", "03.05"}, m.dir());
    ASSERT_EQ(shortcut.status, 0) << shortcut.err;
    const std::optional<std::string> sap = m.sapFile();
    ASSERT_EQ(zelsap({"export", "--db", m.dbPath(), "--month", "03.2005"}, m.dir()).status, 0);
    EXPECT_EQ(m.sapFile(), sap);
    EXPECT_NE(zelsap({"export", "--help"}, m.dir()).out.find("MM.JJJJ, derselbe Monat"), std::string::npos);
}

TEST(HonestRun, TheDemoRefusesAClientItDidNotMake)
{
    ClientFolder m("ehrlich_demo", "2005-03-31");
    oneEmployee(m);
    m.close();
    const std::optional<std::string> before = readFile(m.dbPath());
    const ProgramResult e = zelsap({"demo", m.dir().string()}, m.dir());
    EXPECT_EQ(e.status, 1) << e.out << e.err;
    EXPECT_NE(e.err.find("ist kein Demo-Mandant"), std::string::npos) << e.err;
    EXPECT_EQ(readFile(m.dbPath()), before);
    EXPECT_EQ(m.sapFile(), std::nullopt);
}

} // namespace
} // namespace zelsap::test
