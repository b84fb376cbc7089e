// zelsap export --dry-run, zelsap runs and zelsap diff on the demo client.
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include "values/format.h"
#include "data/client_connection.h"
#include "data/database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Finds start anywhere in text, not only at a line start, and returns from there up to the next
// newline, or to the end if none follows. Returns empty if start is absent. For an output
// "...\nSätze: 19\n..." and start "Sätze: " it gives "Sätze: 19".
std::string lineStartingWith(const std::string& text, const std::string& start)
{
    const auto pos = text.find(start);
    return pos == std::string::npos ? std::string() : text.substr(pos, text.find('\n', pos) - pos);
}

// A demo client made by "zelsap demo" (which exports it once), under a
// database password of the test's own.
class DemoClient {
public:
    // Wipes and recreates root_, then lets "demo" build the client in root_/demo. That leaves run
    // 1 in the ledger before any test step.
    explicit DemoClient(const std::string& name)
        : root_(fs::path(ZELSAP_TEST_TMP) / "app" / name), dir_(root_ / "demo")
    {
        // Set in this process's environment before the demo is created, and kept for as long as
        // the object lives.
        setenv("ZELSAP_DB_PASSWORD", Password, 1);
        fs::remove_all(root_);
        fs::create_directories(root_);
        const ProgramResult e = test::zelsap({"demo", dir_.string()}, root_);
        EXPECT_EQ(e.status, 0) << e.err;
    }
    // Removed so that later tests don't inherit the password.
    ~DemoClient() { unsetenv("ZELSAP_DB_PASSWORD"); }

    // The diff test checks that this text never reaches the ledger.
    static constexpr const char* Password = "Lohnbuero-Geheim-8c1f";
    std::string db() const { return (dir_ / "mandant.db").string(); }
    fs::path transfer() const { return dir_ / "transfer"; }
    // Every run uses root_ as its working directory.
    ProgramResult zelsap(std::vector<std::string> args) const { return test::zelsap(args, root_); }

private:
    fs::path root_;
    fs::path dir_;
};

TEST(TrialRunCli, LeavesTheDemoClientAndTheFileAsTheyWereAndCountsAsTheRealRun)
{
    DemoClient m("probelauf_demo");
    const fs::path sap = m.transfer() / "wsasap.txt";
    const std::string dbBefore = fileBytes(m.db());
    // readFile yields an empty optional for a missing file, so "still missing" also counts as
    // unchanged.
    const std::optional<std::string> sapBefore = readFile(sap);
    const std::optional<std::string> bookBefore = readFile(m.transfer() / "wsasap.ledger");
    // Without a database from the demo, the unchanged-bytes check below would prove nothing.
    ASSERT_FALSE(dbBefore.empty());

    const ProgramResult probe = m.zelsap({"export", "--db", m.db(), "--dry-run", "--euro", "--item-numbers"});
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(readFile(m.db()), dbBefore);
    EXPECT_EQ(readFile(sap), sapBefore);
    EXPECT_EQ(readFile(m.transfer() / "wsasap.ledger"), bookBefore);
    EXPECT_NE(probe.out.find("Probelauf: nichts geschrieben"), std::string::npos) << probe.out;
    // Its protocol says so on every page, and the real one stays.
    const std::string text = pdfText(m.transfer() / "wsasap-probelauf.pdf");
    // Pages are counted by form feeds. The PROBELAUF mark must appear as often as there are pages,
    // and there must be more than one page.
    const auto pages = std::count(text.begin(), text.end(), '\f');
    EXPECT_GT(pages, 1);
    std::size_t title = 0;
    for (auto pos = text.find("PROBELAUF"); pos != std::string::npos; pos = text.find("PROBELAUF", pos + 1))
        ++title;
    EXPECT_EQ(static_cast<long>(title), pages);
    EXPECT_EQ(pdfText(m.transfer() / "wsasap.pdf").find("PROBELAUF"), std::string::npos);

    // Runs after the trial run. Because the trial run wrote nothing, both runs see the same data,
    // so their record counts, sums and control sums must agree.
    const ProgramResult real = m.zelsap({"export", "--db", m.db()});
    ASSERT_EQ(real.status, 0) << real.err;
    // The demo's 19 records of tests/app/golden/demo.txt, added up.
    EXPECT_EQ(lineStartingWith(real.out, "Sätze: "), "Sätze: 19");
    EXPECT_EQ(lineStartingWith(real.out, "Summe: "), "Summe: 2.777,75");
    EXPECT_EQ(lineStartingWith(probe.out, "Sätze: "), lineStartingWith(real.out, "Sätze: "));
    EXPECT_EQ(lineStartingWith(probe.out, "Summe: "), lineStartingWith(real.out, "Summe: "));
    // Compares everything from "Kontrollsummen:" to the end of the output.
    EXPECT_EQ(probe.out.substr(probe.out.find("Kontrollsummen:")), real.out.substr(real.out.find("Kontrollsummen:")));
}

// A garage of VAT code 20 whose charge row is stored at 10 %: the real run
// corrects the row before the object totals read it, and the trial run,
// which writes nothing, prints the same pages all the same.
TEST(TrialRunCli, PrintsWhatTheRealRunPrintsAndLeavesAClientWithoutSettingsAsItWas)
{
    ClientFolder m("probelauf_korrektur", "2005-03-31");
    m.item(3, "Hauptmiete", 10, "815");
    m.item(5, "Garage", 20, "7050");
    for (int obj : {105, 106}) {
        m.object(obj, "2005-03-31");
        m.objectItem(obj, 3, 1);
        m.objectItem(obj, 5, 2);
        m.unit(obj, 1, 1);
        m.tenant(obj, 1, 1, "Müller", std::to_string(obj * 10), 1, 10);
        m.charge(obj, 1, 3, 350, 10, "2005-01-01", "2005-12-31");
        // Object 105 stores its garage row at 10 % against the item's 20, while object 106
        // matches.
        m.charge(obj, 1, 5, 100, obj == 105 ? 10 : 20, "2005-01-01", "2005-12-31");
    }
    m.close();
    const std::optional<std::string> dbBefore = readFile(m.dbPath());

    const ProgramResult probe = test::zelsap({"export", "--db", m.dbPath(), "--dry-run", "--grand-totals"}, m.dir());
    ASSERT_EQ(probe.status, 0) << probe.err;
    // The database is unchanged even though the garage row needs correcting.
    EXPECT_EQ(readFile(m.dbPath()), dbBefore);
    const ProgramResult real = test::zelsap({"export", "--db", m.dbPath(), "--grand-totals"}, m.dir());
    ASSERT_EQ(real.status, 0) << real.err;
    // Neither has an earlier finished run to compare with.
    EXPECT_EQ(probe.out.find("Gegenüber"), std::string::npos) << probe.out;
    EXPECT_EQ(real.out.find("Gegenüber"), std::string::npos) << real.out;

    std::vector<std::string> probeLines = pdfLines(m.transfer() / "wsasap-probelauf.pdf");
    long title = 0;
    for (std::string& z : probeLines) {
        // A new page starts with a form feed.
        const std::size_t start = z.rfind('\f', 0) == 0 ? 1 : 0;
        // Strips the marker so the trial pages can be compared line by line with the real ones;
        // three titles are expected.
        if (z.compare(start, 10, "PROBELAUF ") == 0) {
            z.erase(start, 10);
            ++title;
        }
    }
    EXPECT_EQ(title, 3);
    const std::vector<std::string> realLines = pdfLines(m.transfer() / "wsasap.pdf");
    EXPECT_EQ(probeLines, realLines);
    // 100 at 20 % gives 20,00 VAT and 120,00 gross. Because the trial lines equal these, the trial
    // run printed the corrected figures too.
    EXPECT_NE(std::find(realLines.begin(), realLines.end(), "Garage 100,00 20,00 20 120,00 Nutzfläche 50,00"),
              realLines.end())
        << testing::PrintToString(realLines);
}

TEST(InitDbCli, CreatesTheSettingsRowsWithTheirDefaults)
{
    const auto dir = freshFolder("app/init_einstellungen");
    const std::string db = (dir / "neu.db").string();
    ASSERT_EQ(test::zelsap({"init-db", db}, dir).status, 0);
    Engine engine;
    Database d = engine.openDatabase(db, false, true, ";pwd=" + databasePassword());
    Recordset r = d.openRecordset("SELECT AllgEinstNr, AllgEinstWert, AllgEinstText FROM AllgEinstellungen"
                                  " ORDER BY AllgEinstNr");
    std::vector<std::string> lines;
    // Each row becomes "number=value text", ordered by setting number.
    for (; !r.eof(); r.moveNext())
        lines.push_back(r.field("AllgEinstNr").asText() + "=" + r.field("AllgEinstWert").asText() + " "
                         + r.field("AllgEinstText").asText());
    EXPECT_EQ(lines, (std::vector<std::string>{
                          "10=0 Zinsliste Gesamtsummen drucken",
                          "11=0 Zinsliste Euro ausweisen (1=ausweisen)",
                          "12=0 Zinsliste PostenNr mitdrucken (1=mitdrucken)",
                          "13=0 Zinsliste Versandadr.mitdrucken (0=Nein,1=Ja)",
                          "201=0 Zinsliste BlockStiegeStockTuer seperat (0=Nein,1=Ja)",
                          "204=1 Zinsliste Leer/Befr-Felder einblenden (0=Nein,1=Ja)"}));
}

// One charge changed between two runs: the difference is that one line.
TEST(DiffCli, OneChangedChargeGivesExactlyOneLine)
{
    DemoClient m("diff_demo");
    std::string persnr;
    {
        Engine engine;
        Database db = engine.openDatabase(m.db(), false, false, ";pwd=" + databasePassword());
        // Picks a charge row the export should pick up: current tenant with a persnr, item with a
        // Lohncode, unit kind below 99, and a validity span that covers the object's status date.
        Recordset r = db.openRecordset(
            "SELECT VoPoObjNr, VoPoBeNr, VoPoNr, VoPoAbDatum, persnr FROM Vorschreibungen"
            " INNER JOIN BestandseinheitsDaten ON BeObjNr = VoPoObjNr AND BeBeNr = VoPoBeNr"
            " INNER JOIN BestandnehmerDaten ON BnObjNr = BeObjNr AND BnBeNr = BeBeNr AND BnBnNr = BeAktuellBnNr"
            " INNER JOIN AllgPostenDaten ON PoNr = VoPoNr"
            " INNER JOIN ObjDaten ON ObjNummer = VoPoObjNr"
            " WHERE persnr <> '' AND Lohncode <> '' AND BeArt < 99"
            " AND ObjRdStatusDatum BETWEEN VoPoAbDatum AND VoPoBisDatum ORDER BY VoPoObjNr, VoPoBeNr");
        ASSERT_GT(r.recordCount(), 0);
        persnr = r.field("persnr").asText();
        // Raises exactly that row by 10, matched by its full key including the start date.
        db.execute("UPDATE Vorschreibungen SET VoPoBetrag = VoPoBetrag + 10 WHERE VoPoObjNr = "
                   + r.field("VoPoObjNr").asText() + " AND VoPoBeNr = " + r.field("VoPoBeNr").asText()
                   + " AND VoPoNr = " + r.field("VoPoNr").asText() + " AND VoPoAbDatum = '"
                   + r.field("VoPoAbDatum").asDate().toIso() + "'");
    }
    const ProgramResult second = m.zelsap({"export", "--db", m.db()});
    ASSERT_EQ(second.status, 0) << second.err;
    // Run 2 is compared with the demo's run 1: one changed record, sum +10,00.
    EXPECT_TRUE(std::regex_match(lineStartingWith(second.out, "Gegenüber"),
                                 std::regex("Gegenüber dem Lauf vom [0-9]{2}\\.[0-9]{2}\\.[0-9]{4}: 0 neu, 0 weggefallen, "
                                            "1 geändert, Summe \\+10,00")))
        << second.out;

    const ProgramResult diff = m.zelsap({"diff", "--db", m.db()});
    ASSERT_EQ(diff.status, 0) << diff.err;
    const auto text = lines(diff.out);
    // Two run headers, two lines not checked here, the changed record and the total.
    ASSERT_EQ(text.size(), 6u) << diff.out;
    EXPECT_EQ(text[0].rfind("alt: Lauf 1 vom ", 0), 0u) << text[0];
    EXPECT_EQ(text[1].rfind("neu: Lauf 2 vom ", 0), 0u) << text[1];
    EXPECT_EQ(text[4].rfind("geändert  " + persnr + " ", 0), 0u) << diff.out;
    EXPECT_NE(text[4].find("  10,00"), std::string::npos) << text[4];
    EXPECT_EQ(text[5].rfind("Gesamt", 0), 0u);
    EXPECT_NE(text[5].find("  10,00"), std::string::npos) << text[5];
    // The first run's file has been replaced: it is compared from the ledger's copy, and said so.
    EXPECT_NE(diff.err.find("Hinweis: Lauf 1: die Datei"), std::string::npos) << diff.err;

    // Two newlines mean two entries: the demo's export and the second export.
    const std::string book = fileBytes(m.transfer() / "wsasap.ledger");
    EXPECT_EQ(book.find(DemoClient::Password), std::string::npos);
    EXPECT_EQ(std::count(book.begin(), book.end(), '\n'), 2);

    // A file changed behind the ledger's back is named, never compared.
    std::ofstream(m.transfer() / "wsasap.txt", std::ios::app) << "x";
    const ProgramResult changed = m.zelsap({"diff", "--db", m.db(), "--from", "1", "--to", "2"});
    EXPECT_EQ(changed.status, 0) << changed.err; // run 2's copy is kept
    EXPECT_NE(changed.err.find("Lauf 2: die Datei"), std::string::npos) << changed.err;
    // Without the archived copies, run 2 cannot be compared. diff fails with 1 and prints nothing
    // on standard output.
    fs::remove_all(m.transfer() / "wsasap.archiv");
    const ProgramResult withoutCopy = m.zelsap({"diff", "--db", m.db(), "--from", "1", "--to", "2"});
    EXPECT_EQ(withoutCopy.status, 1);
    EXPECT_NE(withoutCopy.err.find("wurde seit dem Lauf geändert"), std::string::npos) << withoutCopy.err;
    EXPECT_EQ(withoutCopy.out, "");
}

TEST(RunsCli, NewestFirstAndACutOffLineIsSkippedWithAWarning)
{
    DemoClient m("runs_demo");
    ASSERT_EQ(m.zelsap({"export", "--db", m.db(), "--month", "03.05"}).status, 0);
    // A crash in the middle of writing an entry.
    {
        std::ofstream book(m.transfer() / "wsasap.ledger", std::ios::app | std::ios::binary);
        book << "{\"zeit\":\"2005-04-0";
    }
    // Listed as run 4, so run numbers follow ledger lines and the broken line's number is not
    // reused.
    const ProgramResult third = m.zelsap({"export", "--db", m.db()});
    ASSERT_EQ(third.status, 0) << third.err;

    const ProgramResult runs = m.zelsap({"runs", "--db", m.db()});
    ASSERT_EQ(runs.status, 0) << runs.err;
    EXPECT_NE(runs.err.find("Warnung: Laufbuch " + (m.transfer() / "wsasap.ledger").string()
                            + ", Zeile 3: unvollständig oder beschädigt, übersprungen"),
              std::string::npos)
        << runs.err;
    const auto text = lines(runs.out);
    ASSERT_EQ(text.size(), 4u) << runs.out;
    EXPECT_EQ(text[0].rfind("Nr  Zeit", 0), 0u) << text[0];
    EXPECT_EQ(text[1].rfind(" 4  ", 0), 0u) << runs.out;
    EXPECT_EQ(text[2].rfind(" 2  ", 0), 0u) << runs.out;
    EXPECT_NE(text[2].find("03.2005"), std::string::npos) << text[2];
    EXPECT_EQ(text[3].rfind(" 1  ", 0), 0u) << runs.out;
    EXPECT_NE(text[3].find("beendet"), std::string::npos) << text[3];

    const ProgramResult withoutClient = m.zelsap({"runs"});
    // Missing or malformed arguments end with 2; a run absent from the ledger ends with 1.
    EXPECT_EQ(withoutClient.status, 2);
    EXPECT_NE(withoutClient.err.find("--db oder --ledger angeben"), std::string::npos) << withoutClient.err;
    const ProgramResult noNumber = m.zelsap({"diff", "--db", m.db(), "--from", "x"});
    EXPECT_EQ(noNumber.status, 2);
    EXPECT_NE(noNumber.err.find("--from erwartet eine Zahl von 1 bis 999999999, nicht 'x'"), std::string::npos)
        << noNumber.err;
    // Number 3 is the broken line, so it is reported as not in the ledger.
    const ProgramResult unknown = m.zelsap({"diff", "--db", m.db(), "--from", "3"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("Lauf 3 steht nicht im Laufbuch"), std::string::npos) << unknown.err;
}

} // namespace
} // namespace zelsap::test
