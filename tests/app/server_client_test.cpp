// The zelsap program with the client database on the tests' PostgreSQL
// server: made by init-db, copied there and back by copy-db, exported by
// two workstations at once, and the messages of a server that cannot be used.
#include "support/files.h"
#include "support/pg_server.h"
#include "support/program_run.h"

#include "data/database.h"
#include "files/output_lock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// zelsap run in a folder of its own: for a server client, the folder of its
// output files and work database unless setting 350 names another.
ProgramResult zelsapIn(const fs::path& folder, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"-C", folder.string(), ZELSAP_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return execute("env", all, folder);
}

// A folder of its own for one client, with its transfer folder.
fs::path runFolder(const std::string& name)
{
    const fs::path dir = freshFolder("app/server/" + name);
    fs::create_directories(dir / "transfer");
    return dir;
}

std::optional<std::string> sapOf(const fs::path& folder) { return readFile(folder / "transfer" / "wsasap.txt"); }

TEST(ServerClientCli, theDemoCopiedToTheServerAndBackExportsTheSameSapFile)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path datei = runFolder("datei"), aufServer = runFolder("auf_server"), zurueck = runFolder("zurueck");
    const std::string address = server.newDatabase("copy_demo");
    ASSERT_EQ(zelsapIn(datei, {"init-db", "mandant.db", "--demo"}).status, 0);

    ProgramResult hin = zelsapIn(datei, {"copy-db", "mandant.db", address});
    ASSERT_EQ(hin.status, 0) << hin.err;
    EXPECT_NE(hin.err.find("Vorschreibungen: "), std::string::npos) << hin.err;
    ProgramResult her = zelsapIn(zurueck, {"copy-db", address, "mandant.db"});
    ASSERT_EQ(her.status, 0) << her.err;

    for (const auto& [folder, db] : {std::pair{datei, std::string("mandant.db")}, {aufServer, address},
                                     {zurueck, std::string("mandant.db")}}) {
        const ProgramResult e = zelsapIn(folder, {"export", "--db", db});
        ASSERT_EQ(e.status, 0) << folder << ": " << e.err;
    }
    EXPECT_GT(sapOf(datei).value_or("").size(), 100u);
    EXPECT_EQ(sapOf(aufServer), sapOf(datei));
    EXPECT_EQ(sapOf(zurueck), sapOf(datei));
    EXPECT_EQ(pdfText(aufServer / "transfer" / "wsasap.pdf"), pdfText(datei / "transfer" / "wsasap.pdf"));

    // Into a new target only: neither the file nor the server's client is touched.
    const ProgramResult vorhanden = zelsapIn(zurueck, {"copy-db", address, "mandant.db"});
    EXPECT_EQ(vorhanden.status, 1);
    EXPECT_NE(vorhanden.err.find("Ziel existiert bereits, nichts geändert: mandant.db"), std::string::npos)
        << vorhanden.err;
    const ProgramResult nochmal = zelsapIn(datei, {"copy-db", "mandant.db", address});
    EXPECT_EQ(nochmal.status, 1);
    EXPECT_NE(nochmal.err.find("bereits die Tabellen eines Mandanten"), std::string::npos) << nochmal.err;
    EXPECT_EQ(zelsapIn(aufServer, {"export", "--db", address}).status, 0);
    EXPECT_EQ(sapOf(aufServer), sapOf(datei));
}

TEST(ServerClientCli, twoWorkstationsExportingAtOnceWriteWhatALoneRunWrites)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path allein = runFolder("allein"), platz1 = runFolder("platz1"), platz2 = runFolder("platz2");
    const std::string address = server.newDatabase("two_workstations");
    ASSERT_EQ(zelsapIn(allein, {"init-db", address, "--demo"}).status, 0);
    ASSERT_EQ(zelsapIn(allein, {"export", "--db", address}).status, 0);

    ProgramResult erster, zweiter;
    // Each workstation has a folder of its own for its files.
    const auto exportIn = [&](const fs::path& folder, const char* platz, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"export", "--db", address, "--workstation", platz, "--output-dir", folder.string()};
        args.insert(args.end(), more.begin(), more.end());
        return zelsapIn(folder, args);
    };
    std::thread one([&] { erster = exportIn(platz1, "1"); });
    std::thread two([&] { zweiter = exportIn(platz2, "2"); });
    one.join();
    two.join();
    ASSERT_EQ(erster.status, 0) << erster.err;
    ASSERT_EQ(zweiter.status, 0) << zweiter.err;
    EXPECT_EQ(sapOf(platz1), sapOf(allein));
    EXPECT_EQ(sapOf(platz2), sapOf(allein));
    // Each made its work database in its own folder, and removed it at its end.
    EXPECT_TRUE(fs::is_directory(platz2 / "TEMP"));
    EXPECT_FALSE(fs::exists(platz2 / "TEMP" / "WRK2.db"));

    // A setting one workstation stores holds for the next run of the other.
    const std::string ohne = pdfText(platz2 / "transfer" / "wsasap.pdf");
    ASSERT_EQ(exportIn(platz1, "1", {"--item-numbers"}).status, 0);
    ASSERT_EQ(exportIn(platz2, "2").status, 0);
    EXPECT_NE(pdfText(platz2 / "transfer" / "wsasap.pdf"), ohne);
    EXPECT_EQ(pdfText(platz2 / "transfer" / "wsasap.pdf"), pdfText(platz1 / "transfer" / "wsasap.pdf"));
}

TEST(ServerClientCli, fourWorkstationsEachWithItsObjectsAndATrialRunAtOnceWriteWhatOneRunWrites)
{
    PG_SERVER_OR_SKIP(server);
    // A generated client of eight objects (numbered from 100) with enough
    // units that the runs overlap on the server.
    const fs::path quelle = runFolder("vier_quelle");
    const ProgramResult gen = execute(ZELSAP_BENCH_GEN, {(quelle / "mandant.db").string(), "--units", "160",
                                                       "--per-object", "20"}, quelle);
    ASSERT_EQ(gen.status, 0) << gen.err;
    const std::string address = server.newDatabase("four_workstations");
    const ProgramResult copy = zelsapIn(quelle, {"copy-db", "mandant.db", address});
    ASSERT_EQ(copy.status, 0) << copy.err;

    const auto exportIn = [&](const fs::path& folder, const std::string& platz, std::vector<std::string> more) {
        std::vector<std::string> args = {"export", "--db", address, "--workstation", platz, "--output-dir",
                                         folder.string(), "--quiet"};
        args.insert(args.end(), more.begin(), more.end());
        return zelsapIn(folder, args);
    };
    const fs::path alle = runFolder("vier_alle");
    ASSERT_EQ(exportIn(alle, "1", {}).status, 0);
    const std::string ganz = sapOf(alle).value_or("");
    ASSERT_GT(ganz.size(), 1000u);

    const char* bereiche[] = {"100-101", "102-103", "104-105", "106-107"};
    std::vector<fs::path> platz;
    std::vector<ProgramResult> ergebnis(5);
    std::vector<std::thread> laeufe;
    for (int i = 0; i < 4; ++i) {
        platz.push_back(runFolder("vier_platz" + std::to_string(i + 1)));
        laeufe.emplace_back([&, i] { ergebnis[i] = exportIn(platz[i], std::to_string(i + 1), {"--objects", bereiche[i]}); });
    }
    const fs::path probe = runFolder("vier_probe");
    laeufe.emplace_back([&] { ergebnis[4] = exportIn(probe, "5", {"--dry-run"}); });
    for (std::thread& t : laeufe)
        t.join();
    std::string zusammen;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ergebnis[i].status, 0) << ergebnis[i].err;
        for (const char* wort : {"deadlock", "serializ"})
            EXPECT_EQ(ergebnis[i].err.find(wort), std::string::npos) << ergebnis[i].err;
        if (i < 4)
            zusammen += sapOf(platz[i]).value_or("");
    }
    // The quarters after each other are the run over all objects, line for line.
    EXPECT_TRUE(zusammen == ganz);
    EXPECT_FALSE(sapOf(probe).has_value()) << "a trial run writes no SAP file";
    EXPECT_TRUE(fs::exists(probe / "transfer" / "wsasap-probelauf.pdf"));

    // A workstation asking for a SAP file another one is writing is refused
    // at once, and writes nothing.
    OutputLock fremd;
    std::string halter;
    ASSERT_TRUE(fremd.tryLock((platz[0] / "transfer" / "wsasap.txt").string(), {"2", "kasse", 1}, halter));
    const std::string vorher = sapOf(platz[0]).value_or("");
    const ProgramResult gesperrt = exportIn(platz[0], "6", {"--objects", bereiche[0]});
    EXPECT_EQ(gesperrt.status, 1);
    EXPECT_NE(gesperrt.err.find("wird gerade von einem anderen Export geschrieben: Arbeitsplatz 2"), std::string::npos)
        << gesperrt.err;
    EXPECT_EQ(sapOf(platz[0]).value_or(""), vorher);
}

TEST(ServerClientCli, aServerThatCannotBeUsedIsNamedAndNothingIsWritten)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path folder = runFolder("unbrauchbar");
    const std::string address = server.newDatabase("wrong_password");
    ASSERT_EQ(zelsapIn(folder, {"init-db", address, "--demo"}).status, 0);
    struct Case {
        std::string address, password, says;
    };
    const std::string secret = "Falsch-0815-Kennwort";
    const Case cases[] = {
        {"postgresql://zelsap@127.0.0.1:1/mandant", TestPgPassword, "Verbindung zum Datenbankserver"},
        {address, secret, "Anmeldung abgelehnt"},
        {server.address("fehlt"), TestPgPassword, "gibt es auf dem Server nicht"},
    };
    for (const Case& c : cases) {
        ::setenv("PGPASSWORD", c.password.c_str(), 1);
        const ProgramResult e = zelsapIn(folder, {"export", "--db", c.address});
        ::setenv("PGPASSWORD", TestPgPassword.c_str(), 1);
        EXPECT_EQ(e.status, 1) << c.address << ": " << e.err;
        EXPECT_NE(e.err.find(c.says), std::string::npos) << e.err;
        EXPECT_EQ(e.err.find(secret), std::string::npos) << e.err;
        EXPECT_FALSE(fs::exists(folder / "transfer" / "wsasap.txt")) << c.address;
        EXPECT_FALSE(fs::exists(folder / "TEMP")) << c.address;
    }
}

TEST(ServerClientCli, runsAndDiffFindTheLedgerInTheWorkstationsFolder)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path platz = runFolder("laufbuch_platz"), anderswo = runFolder("laufbuch_anderswo");
    const std::string address = server.newDatabase("ledger");
    ASSERT_EQ(zelsapIn(platz, {"init-db", address, "--demo"}).status, 0);
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(zelsapIn(anderswo, {"export", "--db", address, "--output-dir", platz.string()}).status, 0);

    const ProgramResult runs = zelsapIn(anderswo, {"runs", "--db", address, "--output-dir", platz.string()});
    EXPECT_EQ(runs.status, 0) << runs.err;
    EXPECT_NE(runs.out.find("beendet"), std::string::npos) << runs.out;
    const ProgramResult diff = zelsapIn(anderswo, {"diff", "--db", address, "--output-dir", platz.string()});
    EXPECT_EQ(diff.status, 0) << diff.err;
    {
        // Without --output-dir: the folder of setting 350.
        Engine engine;
        Database db = engine.openDatabase(address);
        db.execute("DELETE FROM AllgEinstellungen WHERE AllgEinstNr = 350");
        db.execute("INSERT INTO AllgEinstellungen (AllgEinstNr, AllgEinstWert) VALUES (350, '" + platz.string() + "')");
    }
    EXPECT_EQ(zelsapIn(anderswo, {"runs", "--db", address}).out, runs.out);

    const std::string secret = "Geheim-4711";
    const ProgramResult refused = zelsapIn(anderswo, {"runs", "--db", "postgresql://zelsap@127.0.0.1:1/m?sslpassword=" + secret});
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_NE(refused.err.find("sslpassword=***"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find(secret), std::string::npos) << refused.err;
    const ProgramResult datei = zelsapIn(anderswo, {"runs", "--db", "mandant.db", "--output-dir", platz.string()});
    EXPECT_EQ(datei.status, 2);
    EXPECT_NE(datei.err.find("--output-dir gilt nur für einen Mandanten auf einem Datenbankserver"), std::string::npos)
        << datei.err;
}

} // namespace
} // namespace zelsap::test
