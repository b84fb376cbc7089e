/*
 * Runs the zelsap export command on small client databases built through ClientFolder and checks
 * the SAP file byte for byte, the summary printed on standard output and the text of the PDF
 * protocol. A table of golden cases fills one fresh client per case, runs the export with optional
 * month or period arguments, compares the records and then checks the printed control totals
 * against totals recomputed from the file by a pattern of the test's own. Further tests cover
 * refused selections that write no file, encryption of a plaintext database, a missing database,
 * protocol content across a page break, the demo, and SIGINT sent to a forked run, which must
 * leave only the renamed pair of partial files.
 */
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace zelsap::test {
namespace {

// The employee also rents a garage, a unit of kind 99.
void garageArt99(ClientFolder& m)
{
    // The employee is made without its charge, so the two charges below decide the records: 350
    // for unit 12 and 60 for the garage unit 90.
    m.employee({.charged = false});
    // Kind 99 is what the golden cases use to tell the modes apart: the standard run leaves the
    // garage's 60 out, while a month run includes it.
    m.unit(105, 90, 1, 99);
    m.tenant(105, 90, 1, "Garage Huber", "4711");
    m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
    m.charge(105, 90, 3, 60, 10, "2005-01-01", "2005-12-31");
}

using Totals = std::map<std::pair<std::string, std::string>, std::pair<long long, long long>>;

// Records and cents per wage code and aktiv/passiv, from the records of the
// file, read with a pattern of their own.
Totals totalsFromFile(const std::string& sap)
{
    // Groups are the optional minus sign, ten whole digits, two cent digits, a wage code of four
    // or more digits and the 0/1 flag; getline strips only the '\n', so each line still ends in
    // '\r'.
    static const std::regex satz(R"(^\d{2}\d{1,2}\d{2}\d+?(-?)(\d{10}),(\d{2})(\d{4,})([01])\r$)");
    Totals totals;
    std::istringstream lines(sap);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        // Every line of the file has to match, so a record of any other shape fails the case.
        EXPECT_TRUE(std::regex_match(line, m, satz)) << line;
        // "-0000000012,50" gives (12 * 100 + 50) * -1 = -1250 cents.
        const long long cent = (std::stoll(m[2]) * 100 + std::stoll(m[3])) * (m[1] == "-" ? -1 : 1);
        // The map's default pair starts each new wage code and flag key at zero records and zero
        // cents.
        auto& s = totals[{m[4], m[5] == "1" ? "aktiv" : "passiv"}];
        ++s.first;
        s.second += cent;
    }
    return totals;
}

// The control totals the run printed in its summary ("Gesamt" under "").
Totals totalsFromOutput(const std::string& out)
{
    Totals totals;
    // Parsing starts at the summary heading, so lines printed before it are never read.
    std::istringstream lines(out.substr(out.find("Kontrollsummen:")));
    std::string line;
    // The first read takes the "Kontrollsummen:" line itself, the second the column heading.
    std::getline(lines, line);
    std::getline(lines, line); // the heading
    // Rows of the table are indented by two spaces; the first line without that indent ends it.
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        std::istringstream fields(line);
        std::string code, flag, count, amount;
        fields >> code;
        // The "Gesamt" row has no flag field, so flag stays empty and the key becomes {"Gesamt",
        // ""}, the key the golden test adds to its own totals.
        if (code != "Gesamt")
            fields >> flag;
        fields >> count >> amount;
        // Dropping thousands dots and the decimal comma turns "1.234,50" into 123450, the amount
        // in cents.
        std::erase_if(amount, [](char c) { return c == '.' || c == ','; });
        // A repeated code and flag pair overwrites the earlier row rather than adding to it.
        totals[{code, flag}] = {std::stoll(count), std::stoll(amount)};
    }
    return totals;
}

// One golden case: the name labels the trace and the client folder, status is the client's status
// date, fill builds the data, args are extra export arguments, and sap is the exact file expected.
struct GoldenFall {
    const char* name;
    const char* status;
    std::function<void(ClientFolder&)> fill;
    std::vector<std::string> args;
    std::string sap;
};

TEST(ExportCli, WritesExactlyTheExpectedRecords)
{
    // Each case differs from "beispiel" in one respect and still expects the single 350,00 record
    // of personnel number 4711 unless it says otherwise.
    const GoldenFall cases[] = {
        {"beispiel", "2005-03-31",
         [](ClientFolder& m) {
             m.employee();
         },
         {}, "312054711""0000000350,00""0815""1\r\n"},
        {"ohne_persnr", "2005-03-31",
         [](ClientFolder& m) {
             // Unit 13's tenant has an empty personnel number, so its 500 gives no record.
             m.employee({.charged = false});
             m.unit(105, 13, 1);
             m.tenant(105, 13, 1, "Fremd Franz", "");
             m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
             m.charge(105, 13, 3, 500, 10, "2005-01-01", "2005-12-31");
         },
         {}, "312054711""0000000350,00""0815""1\r\n"},
        {"ohne_lohncode", "2005-03-31",
         [](ClientFolder& m) {
             m.employee({.charged = false});
             // Item 4 has no wage code, so its 18.9 yields no record while item 3 still does.
             m.item(4, "Lift", 10, "");
             m.objectItem(105, 4, 2);
             m.charge(105, 12, 4, 18.9, 10, "2005-01-01", "2005-12-31");
             m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
         },
         {}, "312054711""0000000350,00""0815""1\r\n"},
        {"gutschrift", "2005-03-31",
         [](ClientFolder& m) {
             m.employee({.charged = false});
             // A negative charge puts the minus sign in front of the ten-digit amount.
             m.charge(105, 12, 3, -12.5, 10, "2005-03-01", "2005-03-31");
         },
         {}, "312054711""-0000000012,50""0815""1\r\n"},
        {"november", "2024-11-30",
         [](ClientFolder& m) {
             m.employee({.statusIso = "2024-11-30", .charged = false});
             m.charge(105, 12, 3, 350, 10, "2024-01-01", "2024-12-31");
         },
         {}, "3010244711""0000000350,00""0815""1\r\n"},
        {"zwei_zeilen_eines_postens", "2005-03-31",
         [](ClientFolder& m) {
             m.employee({.charged = false});
             m.charge(105, 12, 3, 100, 10, "2005-03-01", "2005-03-14");
             // With the month selected both rows count: 100 + 20 = 120,00.
             m.charge(105, 12, 3, 20, 10, "2005-03-15", "2005-03-31");
         },
         // The standard mode takes the status day itself; the month takes both rows.
         {"--month", "03.05"}, "312054711""0000000120,00""0815""1\r\n"},
        {"posten_nicht_im_objekt", "2005-03-31",
         [](ClientFolder& m) {
             m.employee({.charged = false});
             // Item 7 is never assigned to object 105 with objectItem, yet its charge is exported
             // under wage code 0007, and that record comes first in the file.
             m.item(7, "Parkplatz", 20, "7");
             m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
             m.charge(105, 12, 7, 40, 20, "2005-01-01", "2005-12-31");
         },
         {}, "312054711""0000000040,00""0007""1\r\n""312054711""0000000350,00""0815""1\r\n"},
        {"frueherer_mieter", "2005-03-31",
         [](ClientFolder& m) {
             m.object(105, "2005-03-31");
             m.item(3, "Hauptmiete", 10, "815");
             m.objectItem(105, 3, 1);
             m.unit(105, 12, 2);
             // The earlier tenant of unit 12 has status 0 and its own personnel number; only the
             // current tenant, status 1, gets a record.
             m.tenant(105, 12, 1, "Vormieter Max", "1111", 0);
             m.tenant(105, 12, 2, "Huber Anna", "4711", 1);
             m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
         },
         {}, "312054711""0000000350,00""0815""1\r\n"},
        {"art_99_standard", "2005-03-31",
         garageArt99,
         {}, "312054711""0000000350,00""0815""1\r\n"},
        {"art_99_monat", "2005-03-31",
         garageArt99,
         {"--month", "02.05"}, "312054711""0000000350,00""0815""1\r\n""312054711""0000000060,00""0815""1\r\n"},
        {"objekt_monuebkz", "2005-03-31",
         [](ClientFolder& m) {
             m.employee({.charged = false});
             // The last argument 1 keeps object 106 out of monthly processing, so its 999 does not
             // appear.
             m.object(106, "2005-03-31", 1);
             m.unit(106, 1, 1);
             m.tenant(106, 1, 1, "Nicht exportiert", "5555");
             m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
             m.charge(106, 1, 3, 999, 10, "2005-01-01", "2005-12-31");
         },
         {}, "312054711""0000000350,00""0815""1\r\n"},
        {"periode_ueber_mwst_wechsel", "2005-03-31",
         [](ClientFolder& m) {
             m.employee({.charged = false});
             // A VAT table valid from 2005-02-01 splits the period; the main rent still gives 3 ×
             // 100 = 300,00 and the garage only its January 50,00.
             m.sql("INSERT INTO AllgMwstDaten (MwstValidFrom, MwstSatz0, MwstSatz1, MwstSatz2, MwstSatz3, MwstSatz4,"
                   " MwstSatz5, MwstSatz6) VALUES ('2005-02-01', 0, 12, 22, 15, 5, 7, 19)");
             m.item(5, "Garage", 20, "816");
             m.objectItem(105, 5, 2);
             m.charge(105, 12, 3, 100, 10, "2005-01-01", "2005-12-31");
             m.charge(105, 12, 5, 50, 20, "2005-01-01", "2005-01-31");
         },
         {"--period", "01.05-03.05"},
         "312054711""0000000300,00""0815""1\r\n""312054711""0000000050,00""0816""1\r\n"},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.name);
        // A separate folder per case keeps one case's database and files from reaching the next.
        ClientFolder m(std::string("golden_") + fall.name, fall.status);
        fall.fill(m);
        m.close();
        std::vector<std::string> args = {"export", "--db", m.dbPath()};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const ProgramResult e = zelsap(args, m.dir());
        EXPECT_EQ(e.status, 0) << e.err;
        EXPECT_EQ(m.sapFile(), fall.sap);
        EXPECT_NE(e.out.find("SAP-Datei: " + (m.transfer() / "wsasap.txt").string()), std::string::npos) << e.out;
        EXPECT_NE(e.out.find("Protokoll: " + (m.transfer() / "wsasap.pdf").string()), std::string::npos) << e.out;
        // The control totals are those of the file itself.
        Totals fromFile = totalsFromFile(m.sapFile().value_or(""));
        // The pair is value-initialised, so the grand total starts from zero records and zero
        // cents.
        std::pair<long long, long long> total;
        for (const auto& [key, sum] : fromFile) {
            total.first += sum.first;
            total.second += sum.second;
        }
        // The "Gesamt" row must equal the sum over all wage codes and flags of the file.
        fromFile[{"Gesamt", ""}] = total;
        EXPECT_EQ(totalsFromOutput(e.out), fromFile) << e.out;
    }
}

} // namespace
} // namespace zelsap::test

namespace zelsap::test {
namespace {

TEST(ExportCli, BadSelectionsAreRefusedWithTheirMessageAndWriteNothing)
{
    ClientFolder m("cli_auswahl", "2005-03-31");
    m.employee();
    m.close();
    // Each selection must end with status 1, its message on standard error and no SAP file or
    // protocol.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--objects", "1 OR 1=1"}, "Die Objekt-Nr \"von:\" muss eine ganze Zahl sein."},
        {{"--objects", "99999999999"}, "Die Objekt-Nr \"von:\" darf höchstens 9 Stellen haben (bis 999999999)."},
        {{"--objects", "120-100"}, "Bis-Auswahl kleiner Von-Auswahl ist ungültig"},
        {{"--month", "13.05"}, "\"Auswahl MM.JJ:\" ist kein gültiger Datumswert"},
        {{"--period", "03.05-01.05"}, "\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein."},
        {{"--month", "04.05"}, "Hinweis: AuswahlPeriode ist größer dem allgemeinen RD-Monatsstatus."},
        {{"--period", "01.05-04.05"}, "Hinweis: Auswahl-Bis-MM.JJ ist größer dem allgemeinen RD-Monatsstatus."},
        {{"--objects", "200-300"}, "Keine Objekte zum Exportieren gefunden"},
    };
    for (const auto& [extra, message] : cases) {
        SCOPED_TRACE(message);
        // Removing the file before each run makes the absence check refer to that run alone.
        std::filesystem::remove(m.transfer() / "wsasap.txt");
        std::vector<std::string> args = {"export", "--db", m.dbPath()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramResult e = zelsap(args, m.dir());
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.err.find(message), std::string::npos) << e.err;
        EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.txt"));
        EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.pdf"));
    }
    // "nein" to the question goes on with the export.
    const ProgramResult further = zelsap({"export", "--db", m.dbPath(), "--month", "04.05", "--answer", "nein"}, m.dir());
    // Only the echoed answer is checked here, not the run's status or files.
    EXPECT_NE(further.err.find("  -> Nein"), std::string::npos) << further.err;
}

// A client database without password is encrypted before anything reads
// it, the client record with its status month included.
TEST(ExportCli, APlaintextClientDatabaseIsEncryptedFirst)
{
    ClientFolder m("cli_klartext", "2005-03-31", "");
    m.employee();
    m.close();
    // The file starts with the plain SQLite header before the run and no longer does after it.
    ASSERT_EQ(fileBytes(m.dbPath()).rfind("SQLite format 3", 0), 0u);
    const ProgramResult e = zelsap({"export", "--db", m.dbPath()}, m.dir());
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(m.sapFile(), "312054711""0000000350,00""0815""1\r\n");
    EXPECT_NE(fileBytes(m.dbPath()).rfind("SQLite format 3", 0), 0u);
}

TEST(ExportCli, AMissingClientIsStatusOne)
{
    const auto scratch = freshFolder("app/aufruf");
    // The database file is never created, so the error has to name the path given.
    const ProgramResult missing = zelsap({"export", "--db", (scratch / "gibt-es-nicht.db").string()}, scratch);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("gibt-es-nicht.db"), std::string::npos) << missing.err;
}

TEST(ExportCli, ProtocolHoldsHeaderUnitBlocksExportColumnsAndTotals)
{
    ClientFolder m("cli_protokoll", "2005-03-31");
    // Only item 3 has a wage code here, which is why the summary shows one record of 350,00.
    m.employee({.charged = false});
    m.item(4, "Lift", 10, "");
    m.objectItem(105, 4, 2);
    m.charge(105, 12, 3, 350, 10, "2005-01-01", "2005-12-31");
    m.charge(105, 12, 4, 18.9, 10, "2005-01-01", "2005-12-31");
    // A tenant without VAT statement, and enough items to cross a page.
    m.unit(105, 13, 1);
    m.tenant(105, 13, 1, "Ohne Ausweis Olga", "", 0, 10, 0);
    // Seventy items 100 to 169 with a charge of 1 each and no wage code fill unit 13's block past
    // one page.
    for (int no = 100; no < 170; ++no) {
        m.item(no, "Posten " + std::to_string(no), 10, "");
        m.objectItem(105, no, no);
        m.charge(105, 13, no, 1, 10, "2005-01-01", "2005-12-31");
    }
    m.close();
    const ProgramResult e = zelsap({"export", "--db", m.dbPath()}, m.dir());
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("Sätze: 1\n"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("Summe: 350,00\n"), std::string::npos) << e.out;
    const std::string text = pdfText(m.transfer() / "wsasap.pdf");
    for (const char* expected : {"Protokoll zum SAP-Export", "Hausverwaltung Test", "Objekt-Nr: 00105", "Huber Anna",
                                 "Ohne Ausweis Olga", "Hauptmiete", "exportiert", "Nutzfläche", "Objekt n.o.a.Ust:",
                                 "Fortsetzung"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The export column: "ja" for the one record, "nein" for every other line.
    std::size_t ja = 0;
    std::size_t noCount = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Trailing spaces are cut so the export column is the last word; a line of spaces only
        // becomes empty.
        const auto end = line.find_last_not_of(' ');
        const std::string z = line.substr(0, end == std::string::npos ? 0 : end + 1);
        ja += z.size() >= 3 && z.compare(z.size() - 3, 3, " ja") == 0;
        noCount += z.size() >= 5 && z.compare(z.size() - 5, 5, " nein") == 0;
    }
    EXPECT_EQ(ja, 1u);
    // The 70 items of unit 13 plus the Lift line of unit 12 give 71 "nein" lines.
    EXPECT_EQ(noCount, 71u);
}

TEST(ExportCli, DemoWritesASapFileAndAProtocol)
{
    const auto dir = std::filesystem::path(ZELSAP_TEST_TMP) / "app" / "demo_lauf" / "demo";
    // Removing the parent makes each run start from an empty demo folder.
    std::filesystem::remove_all(dir.parent_path());
    std::filesystem::create_directories(dir.parent_path());
    const ProgramResult e = zelsap({"demo", dir.string()}, dir.parent_path());
    ASSERT_EQ(e.status, 0) << e.err;
    // The demo's file and protocol as their golden files hold them.
    EXPECT_EQ(readFile(dir / "transfer" / "wsasap.txt"), goldenFile("demo.txt"));
    EXPECT_EQ(withoutPrintDate(pdfText(dir / "transfer" / "wsasap.pdf")), goldenFile("demo.protokoll.txt"));
    EXPECT_NE(e.out.find((dir / "transfer" / "wsasap.pdf").string()), std::string::npos) << e.out;
    // Object 210 does not list the laundry room: its line comes after the
    // listed items, the main rent (placement 2) first.
    const auto totals = objectTotals(pdfLines(dir / "transfer" / "wsasap.pdf"), "Objekt-Nr: 00210");
    // At least two lines are needed to index the second-to-last one below.
    ASSERT_GE(totals.size(), 2u);
    EXPECT_EQ(totals.front().rfind("Hauptmietzins", 0), 0u) << totals.front();
    EXPECT_EQ(totals[totals.size() - 2].rfind("Waschküche", 0), 0u) << totals[totals.size() - 2];
}

} // namespace
} // namespace zelsap::test


namespace zelsap::test {
namespace {

TEST(ExportCli, CtrlCActsAsCancelAnsweredJa)
{
    ClientFolder m("cli_strg_c", "2005-03-31");
    m.employees(40, 50);
    m.close();

    const auto err = m.dir() / "stderr.txt";
    // The run goes in a child process so the parent can watch its files and send it a signal.
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        // Standard output goes to /dev/null; only standard error is kept for the checks.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        const std::string db = m.dbPath();
        ::execl(ZELSAP_BINARY, ZELSAP_BINARY, "export", "--db", db.c_str(), static_cast<char*>(nullptr));
        // If exec fails the child leaves at once with 127 instead of running the parent's test
        // code.
        _exit(127);
    }
    // Once the first records are in the scratch file the run is under way.
    const auto alreadyWritten = [&] {
        // The error_code forms keep a scratch file or folder that vanishes mid-scan from throwing.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(m.transfer(), ec))
            if (e.path().filename().string().rfind(".wsasap.txt.zelsap-", 0) == 0 && e.file_size(ec) > 0)
                return true;
        return false;
    };
    // Polling stops after 120 seconds at most; SIGINT is then sent even if no records were seen.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end && !alreadyWritten())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(kind, SIGINT);
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The interrupted run ends with status 1 rather than by the signal itself.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string messages = fileBytes(err);
    EXPECT_NE(messages.find("Verarbeitung durch Anwender abgebrochen"), std::string::npos) << messages;
    // The records and the protocol so far are kept as a pair that cannot be
    // taken for a finished run's files, and the message names both.
    const auto sapSoFar = m.transfer() / "wsasap.abgebrochen.txt";
    const auto pdfSoFar = m.transfer() / "wsasap.abgebrochen.pdf";
    EXPECT_NE(messages.find("stehen in " + sapSoFar.string() + ", das Protokoll bis dahin in " + pdfSoFar.string()),
              std::string::npos) << messages;
    // Neither final name may exist, so the partial files cannot be taken for a finished run's.
    EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.txt"));
    EXPECT_FALSE(std::filesystem::exists(m.transfer() / "wsasap.pdf"));
    for (const auto& e : std::filesystem::directory_iterator(m.transfer()))
        EXPECT_EQ(e.path().filename().string().find(".zelsap-"), std::string::npos) << "a scratch file is left: " << e.path();
    EXPECT_NE(pdfText(pdfSoFar).find("ABGEBROCHEN"), std::string::npos);
    const std::string content = fileBytes(sapSoFar.string());
    ASSERT_FALSE(content.empty());
    // The kept file ends in "\r\n", so no record was cut off halfway.
    EXPECT_EQ(content.substr(content.size() - 2), "\r\n"); // whole lines only
    // Dividing by the 29 bytes of one sample record estimates the count; staying below the 2000
    // units of employees(40, 50) shows the run stopped before the end.
    const std::size_t records = content.size() / std::string("312051001""0000000100,00""0815""1\r\n").size();
    EXPECT_LT(records, 2000u);
}

} // namespace
} // namespace zelsap::test
