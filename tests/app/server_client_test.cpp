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
    // `env -C` makes the folder the program's working directory, so relative names such as
    // "mandant.db" and the transfer folder resolve inside it.
    std::vector<std::string> all = {"-C", folder.string(), ZELSAP_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return execute("env", all, folder);
}

// A folder of its own for one client, with its transfer folder.
fs::path runFolder(const std::string& name)
{
    const fs::path dir = freshFolder("app/server/" + name);
    // Exports write their SAP file into this `transfer` subfolder, which `sapOf` reads.
    fs::create_directories(dir / "transfer");
    return dir;
}

// Returns an optional, so two missing files compare equal; tests guard against that with a size
// check on one side.
std::optional<std::string> sapOf(const fs::path& folder) { return readFile(folder / "transfer" / "wsasap.txt"); }

TEST(ServerClientCli, theDemoCopiedToTheServerAndBackExportsTheSameSapFile)
{
    PG_SERVER_OR_SKIP(server);
    // One folder holds the file client, one exports the server's copy, one receives the copy
    // brought back from the server.
    const fs::path file = runFolder("datei"), onServer = runFolder("auf_server"), back = runFolder("zurueck");
    // The returned address is passed as `--db` just like a file name, so each command below takes
    // either kind of client.
    const std::string address = server.newDatabase("copy_demo");
    ASSERT_EQ(zelsapIn(file, {"init-db", "mandant.db", "--demo"}).status, 0);

    ProgramResult there = zelsapIn(file, {"copy-db", "mandant.db", address});
    ASSERT_EQ(there.status, 0) << there.err;
    // copy-db reports what it copied on stderr, table by table, so the charge table's line must be
    // there.
    EXPECT_NE(there.err.find("Vorschreibungen: "), std::string::npos) << there.err;
    // Copies into a folder that has no mandant.db yet, so the target is new.
    ProgramResult her = zelsapIn(back, {"copy-db", address, "mandant.db"});
    ASSERT_EQ(her.status, 0) << her.err;

    // The first pair names its type, and `std::string` is spelled out for the address, so all
    // three braced entries have one type for the initializer list.
    for (const auto& [folder, db] : {std::pair{file, std::string("mandant.db")}, {onServer, address},
                                     {back, std::string("mandant.db")}}) {
        const ProgramResult e = zelsapIn(folder, {"export", "--db", db});
        ASSERT_EQ(e.status, 0) << folder << ": " << e.err;
    }
    // Without this guard, two exports that both wrote nothing would still pass the equality checks
    // below.
    EXPECT_GT(sapOf(file).value_or("").size(), 100u);
    EXPECT_EQ(sapOf(onServer), sapOf(file));
    EXPECT_EQ(sapOf(back), sapOf(file));
    // The PDFs are compared as layout text from `pdftotext`, not byte for byte.
    EXPECT_EQ(pdfText(onServer / "transfer" / "wsasap.pdf"), pdfText(file / "transfer" / "wsasap.pdf"));

    // Into a new target only: neither the file nor the server's client is touched.
    const ProgramResult present = zelsapIn(back, {"copy-db", address, "mandant.db"});
    // The target mandant.db in `back` already exists, so the copy is refused with status 1.
    EXPECT_EQ(present.status, 1);
    EXPECT_NE(present.err.find("Ziel existiert bereits, nichts geändert: mandant.db"), std::string::npos)
        << present.err;
    const ProgramResult again = zelsapIn(file, {"copy-db", "mandant.db", address});
    EXPECT_EQ(again.status, 1);
    // The server database already holds a client's tables, so copying the file there again is
    // refused as well.
    EXPECT_NE(again.err.find("bereits die Tabellen eines Mandanten"), std::string::npos) << again.err;
    // The refused copy left the server's client as it was: it still exports the same SAP file.
    EXPECT_EQ(zelsapIn(onServer, {"export", "--db", address}).status, 0);
    EXPECT_EQ(sapOf(onServer), sapOf(file));
}

TEST(ServerClientCli, twoWorkstationsExportingAtOnceWriteWhatALoneRunWrites)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path alone = runFolder("allein"), room1 = runFolder("platz1"), room2 = runFolder("platz2");
    const std::string address = server.newDatabase("two_workstations");
    // Neither command is given `--output-dir`, so this reference run writes into `alone`.
    ASSERT_EQ(zelsapIn(alone, {"init-db", address, "--demo"}).status, 0);
    ASSERT_EQ(zelsapIn(alone, {"export", "--db", address}).status, 0);

    ProgramResult first, second;
    // Each workstation has a folder of its own for its files.
    const auto exportIn = [&](const fs::path& folder, const char* room, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"export", "--db", address, "--workstation", room, "--output-dir", folder.string()};
        args.insert(args.end(), more.begin(), more.end());
        return zelsapIn(folder, args);
    };
    // Each thread writes only its own result, and both are read only after `join`, so the two runs
    // overlap without a shared write.
    std::thread one([&] { first = exportIn(room1, "1"); });
    std::thread two([&] { second = exportIn(room2, "2"); });
    one.join();
    two.join();
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(sapOf(room1), sapOf(alone));
    EXPECT_EQ(sapOf(room2), sapOf(alone));
    // Each made its work database in its own folder, and removed it at its end.
    EXPECT_TRUE(fs::is_directory(room2 / "TEMP"));
    EXPECT_FALSE(fs::exists(room2 / "TEMP" / "WRK2.db"));

    // A setting one workstation stores holds for the next run of the other.
    const std::string without = pdfText(room2 / "transfer" / "wsasap.pdf");
    // Workstation 1 stores `--item-numbers`; workstation 2's next run, given no such flag, must
    // print the same PDF as workstation 1.
    ASSERT_EQ(exportIn(room1, "1", {"--item-numbers"}).status, 0);
    ASSERT_EQ(exportIn(room2, "2").status, 0);
    EXPECT_NE(pdfText(room2 / "transfer" / "wsasap.pdf"), without);
    EXPECT_EQ(pdfText(room2 / "transfer" / "wsasap.pdf"), pdfText(room1 / "transfer" / "wsasap.pdf"));
}

TEST(ServerClientCli, fourWorkstationsEachWithItsObjectsAndATrialRunAtOnceWriteWhatOneRunWrites)
{
    PG_SERVER_OR_SKIP(server);
    // A generated client of eight objects (numbered from 100) with enough
    // units that the runs overlap on the server.
    const fs::path source = runFolder("vier_quelle");
    // 160 units at 20 per object give the eight objects whose numbers the ranges below split.
    const ProgramResult gen = execute(ZELSAP_BENCH_GEN, {(source / "mandant.db").string(), "--units", "160",
                                                       "--per-object", "20"}, source);
    ASSERT_EQ(gen.status, 0) << gen.err;
    const std::string address = server.newDatabase("four_workstations");
    const ProgramResult copy = zelsapIn(source, {"copy-db", "mandant.db", address});
    ASSERT_EQ(copy.status, 0) << copy.err;

    const auto exportIn = [&](const fs::path& folder, const std::string& room, std::vector<std::string> more) {
        std::vector<std::string> args = {"export", "--db", address, "--workstation", room, "--output-dir",
                                         folder.string(), "--quiet"};
        args.insert(args.end(), more.begin(), more.end());
        return zelsapIn(folder, args);
    };
    // The reference run over all objects, whose SAP file the four partial runs must add up to.
    const fs::path all = runFolder("vier_alle");
    ASSERT_EQ(exportIn(all, "1", {}).status, 0);
    const std::string whole = sapOf(all).value_or("");
    // A file of this size makes the joined comparison below more than a match of two empty
    // strings.
    ASSERT_GT(whole.size(), 1000u);

    // Two objects each, in ascending order, so joining the files in this order gives the order of
    // the whole run.
    const char* ranges[] = {"100-101", "102-103", "104-105", "106-107"};
    // Every folder exists before the first run starts: the runs read
    // `room` while it would otherwise still grow.
    std::vector<fs::path> room;
    for (int i = 0; i < 4; ++i)
        room.push_back(runFolder("vier_platz" + std::to_string(i + 1)));
    // Four slots for the object ranges and a fifth, index 4, for the trial run; the vector is
    // sized before any thread starts, so no slot moves while the threads write.
    std::vector<ProgramResult> result(5);
    std::vector<std::thread> runs;
    for (int i = 0; i < 4; ++i)
        runs.emplace_back([&, i] { result[i] = exportIn(room[i], std::to_string(i + 1), {"--objects", ranges[i]}); });
    const fs::path probe = runFolder("vier_probe");
    runs.emplace_back([&] { result[4] = exportIn(probe, "5", {"--dry-run"}); });
    for (std::thread& t : runs)
        t.join();
    std::string together;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result[i].status, 0) << result[i].err;
        // "serializ" catches both "serializable" and "serialization" in a server's error text.
        for (const char* word : {"deadlock", "serializ"})
            EXPECT_EQ(result[i].err.find(word), std::string::npos) << result[i].err;
        if (i < 4)
            together += sapOf(room[i]).value_or("");
    }
    // The quarters after each other are the run over all objects, line for line.
    EXPECT_TRUE(together == whole);
    EXPECT_FALSE(sapOf(probe).has_value()) << "a trial run writes no SAP file";
    EXPECT_TRUE(fs::exists(probe / "transfer" / "wsasap-probelauf.pdf"));

    // A workstation asking for a SAP file another one is writing is refused
    // at once, and writes nothing.
    OutputLock foreign;
    std::string halter;
    // The test process takes the lock on room 1's SAP file itself, with holder data naming
    // workstation 2; `foreign` keeps it held until the end of the test.
    ASSERT_TRUE(foreign.tryLock((room[0] / "transfer" / "wsasap.txt").string(), {"2", "kasse", 1}, halter));
    const std::string before = sapOf(room[0]).value_or("");
    const ProgramResult locked = exportIn(room[0], "6", {"--objects", ranges[0]});
    EXPECT_EQ(locked.status, 1);
    // The refusal names the workstation from the lock's holder data, not the workstation that
    // asks.
    EXPECT_NE(locked.err.find("wird gerade von einem anderen Export geschrieben: Arbeitsplatz 2"), std::string::npos)
        << locked.err;
    // The refused run left the SAP file already there unchanged.
    EXPECT_EQ(sapOf(room[0]).value_or(""), before);
}

TEST(ServerClientCli, aServerThatCannotBeUsedIsNamedAndNothingIsWritten)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path folder = runFolder("unbrauchbar");
    const std::string address = server.newDatabase("wrong_password");
    // A real client on the server, so that the wrong-password case reaches an existing database.
    ASSERT_EQ(zelsapIn(folder, {"init-db", address, "--demo"}).status, 0);
    struct Case {
        std::string address, password, says;
    };
    const std::string secret = "Falsch-0815-Kennwort";
    // Port 1 on the local host for a server that cannot be reached, the right address with a wrong
    // password for a refused login, and a database that was never created for a missing one.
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
        // The wrong password must never appear in an error message.
        EXPECT_EQ(e.err.find(secret), std::string::npos) << e.err;
        EXPECT_FALSE(fs::exists(folder / "transfer" / "wsasap.txt")) << c.address;
        // No TEMP folder means the run stopped before making a work database.
        EXPECT_FALSE(fs::exists(folder / "TEMP")) << c.address;
    }
}

TEST(ServerClientCli, runsAndDiffFindTheLedgerInTheWorkstationsFolder)
{
    PG_SERVER_OR_SKIP(server);
    const fs::path room = runFolder("laufbuch_platz"), elsewhere = runFolder("laufbuch_anderswo");
    const std::string address = server.newDatabase("ledger");
    ASSERT_EQ(zelsapIn(room, {"init-db", address, "--demo"}).status, 0);
    // Both exports run from `elsewhere` but write into `room`, so two finished runs end up in the
    // ledger there.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(zelsapIn(elsewhere, {"export", "--db", address, "--output-dir", room.string()}).status, 0);

    const ProgramResult runs = zelsapIn(elsewhere, {"runs", "--db", address, "--output-dir", room.string()});
    EXPECT_EQ(runs.status, 0) << runs.err;
    EXPECT_NE(runs.out.find("beendet"), std::string::npos) << runs.out;
    const ProgramResult diff = zelsapIn(elsewhere, {"diff", "--db", address, "--output-dir", room.string()});
    EXPECT_EQ(diff.status, 0) << diff.err;
    {
        // Without --output-dir: the folder of setting 350.
        Engine engine;
        Database db = engine.openDatabase(address);
        // Deleting first leaves exactly one row for setting 350, now naming `room`.
        db.execute("DELETE FROM AllgEinstellungen WHERE AllgEinstNr = 350");
        db.execute("INSERT INTO AllgEinstellungen (AllgEinstNr, AllgEinstWert) VALUES (350, '" + room.string() + "')");
    }
    // Without `--output-dir` the ledger is found through setting 350 and lists the same runs.
    EXPECT_EQ(zelsapIn(elsewhere, {"runs", "--db", address}).out, runs.out);

    const std::string secret = "Geheim-4711";
    // An address that cannot be reached, with a password in its query.
    const ProgramResult refused = zelsapIn(elsewhere, {"runs", "--db", "postgresql://zelsap@127.0.0.1:1/m?sslpassword=" + secret});
    EXPECT_EQ(refused.status, 1) << refused.err;
    // The address is echoed with the password masked, so the secret itself must be absent.
    EXPECT_NE(refused.err.find("sslpassword=***"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find(secret), std::string::npos) << refused.err;
    const ProgramResult file = zelsapIn(elsewhere, {"runs", "--db", "mandant.db", "--output-dir", room.string()});
    // Status 2: `--output-dir` with a file client is refused as a wrong use of the options.
    EXPECT_EQ(file.status, 2);
    EXPECT_NE(file.err.find("--output-dir gilt nur für einen Mandanten auf einem Datenbankserver"), std::string::npos)
        << file.err;
}

} // namespace
} // namespace zelsap::test
