// The trial run, the control totals page and the ledger entry of a run.
#include "export/support/export_fixture.h"

#include "payroll/ledger.h"
#include "files/sha256.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// One employee whose charge row still carries 20 % for an item of the 10 %
// code: a real run corrects the row.
void clientWithCorrection(ExportFixture& f)
{
    f.employee({.charged = false});
    f.charge(105, 12, 3, 350, 20, "2005-01-01", "2005-12-31");
    f.unit(105, 13, 1);
    f.tenant(105, 13, 1, "Berger Karl", "4712", 0);
    f.charge(105, 13, 3, -12.5, 10, "2005-01-01", "2005-12-31");
}

std::string wert(Database& db, const std::string& sql)
{
    Recordset r = db.openRecordset(sql);
    return r.field(0).asText();
}

// The settings table, row by row.
std::vector<std::string> einstellungen(Database& db)
{
    std::vector<std::string> lines;
    for (Recordset r = db.openRecordset("SELECT AllgEinstNr, AllgEinstWert FROM AllgEinstellungen ORDER BY AllgEinstNr");
         !r.eof(); r.moveNext())
        lines.push_back(r.field(0).asText() + "=" + r.field(1).asText());
    return lines;
}

std::vector<std::string> titleLines(const RecordingSurface& s)
{
    std::vector<std::string> titel;
    for (const RecordedOperation& op : s.texts())
        if (op.text.find("Protokoll zum SAP-Export") != std::string::npos)
            titel.push_back(op.text);
    return titel;
}

TEST(TrialRun, CountsAsTheRealRunButWritesNothing)
{
    ExportFixture f("probelauf");
    clientWithCorrection(f);
    std::ofstream(f.sapPfad(), std::ios::binary) << "alt\r\n";
    ExportRun& probelauf = f.exportRun();
    const std::vector<std::string> einstellungenVorher = einstellungen(f.db());
    f.startOptions.euro = 1;
    f.startOptions.trial = true;
    probelauf.run(f.startOptions);

    EXPECT_EQ(f.sapFile(), "alt\r\n");
    EXPECT_EQ(filesIn(f.dir() / "transfer"), std::vector<std::string>{"wsasap.txt"});
    EXPECT_EQ(einstellungen(f.db()), einstellungenVorher);
    EXPECT_EQ(wert(f.db(), "SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoBeNr = 12"), "20");
    const SapExport::Balance probe = probelauf.sapBalance();
    EXPECT_EQ(probe.saetze, 2);
    EXPECT_EQ(probe.summe, Currency::parse("337.50"));
    EXPECT_EQ(probelauf.outcome().text(), "Probelauf beendet: 2 Sätze, Summe 337,50. Es wurde nichts geschrieben.");
    const auto titel = titleLines(f.drucker);
    ASSERT_FALSE(titel.empty());
    for (const std::string& t : titel)
        EXPECT_EQ(t.rfind("PROBELAUF  Protokoll zum SAP-Export", 0), 0u) << t;

    // The real run after it: the same records, now written and recorded.
    f.drucker.clear();
    ExportRun& echt = f.nextExportRun();
    f.startOptions.euro = 1;
    echt.run(f.startOptions);
    EXPECT_EQ(echt.sapBalance().saetze, probe.saetze);
    EXPECT_EQ(echt.sapBalance().summe, probe.summe);
    EXPECT_EQ(echt.sapBalance().controlTotals, probe.controlTotals);
    EXPECT_EQ(f.sapFile(), "312054711""0000000350,00""0815""1\r\n""312054712""-0000000012,50""0815""0\r\n");
    EXPECT_EQ(wert(f.db(), "SELECT AllgEinstWert FROM AllgEinstellungen WHERE AllgEinstNr = 11"), "1");
    EXPECT_EQ(wert(f.db(), "SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoBeNr = 12"), "10");
    for (const std::string& t : titleLines(f.drucker))
        EXPECT_EQ(t.rfind("Protokoll zum SAP-Export", 0), 0u) << t;
}

TEST(ControlTotals, LastPageWhenAskedNeverOtherwise)
{
    ExportFixture f("kontrollsummen_seite");
    clientWithCorrection(f);
    auto seite = [&] {
        std::vector<std::string> texte;
        bool drin = false;
        for (const RecordedOperation& op : f.drucker.texts()) {
            drin = drin || op.text == "Kontrollsummen";
            if (drin && !op.text.empty())
                texte.push_back(op.text);
        }
        return texte;
    };
    f.exportRun().run(f.startOptions);
    EXPECT_EQ(seite(), std::vector<std::string>{});

    f.drucker.clear();
    f.state.PrintControlTotals = true;
    f.nextExportRun().run(f.startOptions);
    const std::vector<std::string> erwartet = {
        "Kontrollsummen", "(SAP-Datei, je Lohnart und aktiv/passiv):",
        "Lohnart", "aktiv/passiv", "Sätze", "Summe",
        "0815", "passiv", "1", "-12,50",
        "0815", "aktiv", "1", "350,00",
        "Gesamt:", "2", "337,50",
    };
    EXPECT_EQ(seite(), erwartet);
    // It opens a page of its own, the last one.
    const auto ops = f.drucker.operations();
    int kontrollSeite = 0;
    for (const auto& op : ops)
        if (op.kind == RecordedOperation::Kind::Text && op.text == "Kontrollsummen")
            kontrollSeite = op.page;
    EXPECT_GT(kontrollSeite, 1);
    EXPECT_EQ(ops.back().page, kontrollSeite);
}

TEST(Ledger, EachRealRunAppendsItsEntryWithTheFilesHashAndCopy)
{
    ExportFixture f("laufbuch_eintrag");
    clientWithCorrection(f);
    f.exportRun().run(f.startOptions);
    const std::string buch = (f.dir() / "transfer" / "wsasap.ledger").string();
    Ledger gelesen = readLedger(buch);
    ASSERT_EQ(gelesen.eintraege.size(), 1u);
    const LedgerEntry& e = gelesen.eintraege[0];
    EXPECT_EQ(e.ende, RunEnd::Ended);
    EXPECT_EQ(e.datei, f.sapPfad().string());
    EXPECT_EQ(e.sha256, sha256File(f.sapPfad().string()));
    EXPECT_EQ(e.saetze, 2);
    EXPECT_EQ(e.summe, Currency::parse("337.50"));
    EXPECT_EQ(e.controlTotals, f.exportRun().sapBalance().controlTotals);
    EXPECT_EQ(e.stichtage, std::vector<Date>{Date::serial(2005, 3, 31)});
    EXPECT_EQ(e.modus, "Standard");
    EXPECT_EQ(e.bereichArt, "Objekte");
    EXPECT_EQ(e.benutzer, ::getpwuid(::geteuid())->pw_name); // who ran it
    EXPECT_EQ(sha256File(archivePath(buch, e.sha256)), e.sha256);

    // A trial run adds nothing; a cancelled run is recorded as cancelled.
    ExportRun& probelauf = f.nextExportRun();
    f.startOptions.trial = true;
    probelauf.run(f.startOptions);
    ExportRun& abgebrochen = f.nextExportRun();
    f.yield.setAction([&] {
        if (abgebrochen.state().UnitCounter == 1 && !f.state.gAbbruch)
            abgebrochen.cancel();
    });
    abgebrochen.run(f.startOptions);
    gelesen = readLedger(buch);
    ASSERT_EQ(gelesen.eintraege.size(), 2u);
    EXPECT_EQ(gelesen.eintraege[1].ende, RunEnd::Cancelled);
    // It names the file it kept beside the finished run's.
    const std::string soWeit = stoppedRunPath(f.sapPfad().string());
    EXPECT_EQ(gelesen.eintraege[1].datei, soWeit);
    EXPECT_EQ(gelesen.eintraege[1].sha256, sha256File(soWeit));
    EXPECT_EQ(sha256File(f.sapPfad().string()), gelesen.eintraege[0].sha256);
}

TEST(Ledger, AFailedRunIsRecordedWithoutAFile)
{
    ExportFixture f("laufbuch_fehler");
    clientWithCorrection(f);
    WriteFaults fullDisk(1);
    f.sapSchreiber = fullDisk.wrapper();
    ASSERT_EQ(f.exportRun().run(f.startOptions).art, RunOutcome::Art::Failed);
    const Ledger gelesen = readLedger((f.dir() / "transfer" / "wsasap.ledger").string());
    ASSERT_EQ(gelesen.eintraege.size(), 1u);
    EXPECT_EQ(gelesen.eintraege[0].ende, RunEnd::Failed);
    EXPECT_FALSE(gelesen.eintraege[0].hasFile());
    EXPECT_EQ(gelesen.eintraege[0].saetze, 0);
}

TEST(Ledger, ARunStoppedByAQuestionIsRecordedSo)
{
    ExportFixture f("laufbuch_frage");
    clientWithCorrection(f);
    ExportRun& run = f.exportRun();
    f.startOptions.period = PeriodOption::MonthSelection;
    f.startOptions.periodFrom = "04.05"; // after the object's status month
    f.messages.script({MsgResult::No, MsgResult::Yes});
    run.run(f.startOptions);
    const Ledger gelesen = readLedger((f.dir() / "transfer" / "wsasap.ledger").string());
    ASSERT_EQ(gelesen.eintraege.size(), 1u);
    EXPECT_EQ(gelesen.eintraege[0].ende, RunEnd::Paused);
    EXPECT_EQ(gelesen.eintraege[0].modus, "Monat");
    EXPECT_EQ(gelesen.eintraege[0].periodeVon, Date::serial(2005, 4, 1));
}

} // namespace
} // namespace zelsap::test
