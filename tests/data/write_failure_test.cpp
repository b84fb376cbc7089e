// Writes that fail below the engine, as on a full disk or a failing device:
// the statement fails with an error, and the file stays whole, holding the
// transaction either entirely (only when no error was raised) or not at all.
#include "support/database_content.h"
#include "support/error_of.h"
#include "support/fault_vfs.h"
#include "support/files.h"
#include "support/fixture.h"

#include "data/database.h"
#include "data/transaction.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelsap::test {
namespace {

void changeCharges(Engine& engine, const std::string& path)
{
    Database db = engine.openDatabase(path, false, false, ";pwd=" + test::FixturePassword);
    Transaction transaction(db);
    db.execute("UPDATE Vorschreibungen SET VoPoMwstProzent = 20 WHERE VoPoObjNr = 105");
    db.execute("INSERT INTO AllgEinstellungen (AllgEinstNr, AllgEinstWert) VALUES (350, 'transfer')");
    transaction.commit();
}

TEST(WriteFailure, EachFailingWriteOrSyncLeavesTheClientDatabaseWhole)
{
    Engine engine;
    const std::string dir = test::freshProcessFolder("data/WriteFailure").string();
    const std::string client = test::makeFixtureDb(engine, dir + "/M001.db");
    const std::string original = test::fileBytes(client);
    const test::DatabaseContent before = test::databaseContent(client, test::FixturePassword);
    ASSERT_EQ(before.integrity, "ok");

    test::FaultVfs vfs;
    vfs.arm({{client}});
    changeCharges(engine, client);
    const int calls = vfs.calls();
    const test::DatabaseContent after = test::databaseContent(client, test::FixturePassword);
    ASSERT_GE(calls, 3) << "writes and syncs of one transaction";
    ASSERT_NE(after.tables, before.tables);

    // Odd calls fail as a full disk does (and every call after them), even
    // ones as a device failing once: the engine must survive both.
    for (int n = 1; n <= calls; ++n) {
        const bool diskFull = n % 2 == 1;
        SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls) +
                     (diskFull ? ", disk full from then on" : ", one failing call"));
        std::filesystem::remove(client + "-journal");
        test::writeFile(client, original);
        vfs.arm({{client}, n, diskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE, true, diskFull});
        const std::int32_t error = test::errorOf([&] { changeCharges(engine, client); });
        EXPECT_GE(vfs.failures(), 1);
        vfs.arm({});
        const test::DatabaseContent content = test::databaseContent(client, test::FixturePassword);
        EXPECT_EQ(content.integrity, "ok");
        EXPECT_EQ(content.tables, error != 0 ? before.tables : after.tables) << "error " << error;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zelsap::test
