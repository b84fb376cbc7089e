// What zelsap export says of a run: the exit status, the summary and the
// ledger that zelsap runs lists agree on how it ended.
#include "support/files.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include "data/client_connection.h"
#include "files/sha256.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(RunEndCli, AFailedArchiveCopyIsNamedAndNeverCountsAsFinished)
{
    ClientFolder m("lauf_ende_archiv", "2005-03-31");
    m.employee();
    m.close();
    // A folder where the copy of the file would go.
    std::filesystem::create_directories(m.transfer() / "wsasap.archiv"
                                        / (sha256Text("312054711""0000000350,00""0815""1\r\n") + ".txt"));
    const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--quiet"}, m.dir());
    EXPECT_EQ(e.status, 3) << e.err;
    EXPECT_NE(e.out.find("Gemeldet: Fehler"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("wsasap.archiv"), std::string::npos) << e.out;
    const ProgramResult runs = zelsap({"runs", "--db", m.dbPath()}, m.dir());
    EXPECT_NE(runs.out.find("unvollständig"), std::string::npos) << runs.out;
    EXPECT_EQ(runs.out.find("beendet"), std::string::npos) << runs.out;
}

TEST(RunEndCli, AFallenSumReadsWithItsOwnSign)
{
    ClientFolder m("lauf_ende_summe", "2005-03-31");
    m.employee();
    m.close();
    ASSERT_EQ(zelsap({"export", "--db", m.dbPath(), "--quiet"}, m.dir()).status, 0);
    {
        Engine engine;
        Database d = engine.openDatabase(m.dbPath(), false, false, ";pwd=" + databasePassword());
        d.execute("UPDATE Vorschreibungen SET VoPoBetrag = 340");
        d.close();
    }
    const ProgramResult e = zelsap({"export", "--db", m.dbPath(), "--quiet"}, m.dir());
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("Summe -10,00"), std::string::npos) << e.out;
    EXPECT_EQ(e.out.find("+-"), std::string::npos) << e.out;
}

} // namespace
} // namespace zelsap::test
