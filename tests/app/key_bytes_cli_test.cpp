// A key is the whole first line of its key file, whatever its bytes: every
// command that writes or reads a client file takes it whole, so that no
// part of it (nor no key at all) ever opens the client.
#include "support/database_content.h"
#include "support/files.h"
#include "support/mdb_test_files.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

const std::string BuiltInKey = "wandertasche5";

class KeyBytesCli : public ::testing::Test {
protected:
    std::string keyFile(const fs::path& dir, const std::string& name, const std::string& key) const
    {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << key << '\n';
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        return path.string();
    }
    static ProgramResult run(const std::vector<std::string>& args, const fs::path& dir)
    {
        return zelsap(args, dir, {"ZELSAP_DB_PASSWORD", "ZELSAP_DB_KEY_FILE"});
    }
    // Opens with the key, and with neither what a parser cutting at ";"
    // would have made of it nor with no key.
    static void opensWithTheWholeKeyOnly(const std::string& db, const std::string& key)
    {
        EXPECT_EQ(databaseContent(db, key).integrity, "ok") << db;
        EXPECT_NE(databaseContent(db, "").integrity, "ok") << db << " opens without a key";
        if (const std::string cut = key.substr(0, key.find(';')); cut != key && !cut.empty()) {
            EXPECT_NE(databaseContent(db, cut).integrity, "ok") << db << " opens with " << cut;
        }
    }
};

TEST_F(KeyBytesCli, EveryCommandTakesTheKeyWhole)
{
    const std::string keys[] = {";vorne", "abc;geheim", "ende;", "100%ig %21 \"zi'tat\" back\\slash",
                                "  Leer an den Enden  ", "\xff\xfe\x80 kein UTF-8"};
    int n = 0;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const fs::path dir = freshFolder("app/key_bytes_" + std::to_string(n++));
        const std::string k = keyFile(dir, "mandant.key", key);
        const std::string db = (dir / "hv" / "mandant.db").string();

        const ProgramResult init = run({"init-db", db, "--demo", "--key-file", k}, dir);
        ASSERT_EQ(init.status, 0) << init.err;
        opensWithTheWholeKeyOnly(db, key);
        fs::create_directories(dir / "hv" / "transfer");
        const ProgramResult exported = run({"export", "--db", db, "--key-file", k, "--quiet"}, dir);
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_TRUE(fs::exists(dir / "hv" / "transfer" / "wsasap.txt"));
        const ProgramResult checked = run({"check", "--db", db, "--key-file", k}, dir);
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_EQ(checked.out, "Keine Befunde.\n");

        const std::string copy = (dir / "kopie.db").string();
        const ProgramResult copied = run({"copy-db", db, copy, "--key-file", k}, dir);
        EXPECT_EQ(copied.status, 0) << copied.err;
        opensWithTheWholeKeyOnly(copy, key);

        // Re-keyed to the built-in key and back again.
        const std::string builtIn = keyFile(dir, "eingebaut.key", BuiltInKey);
        const ProgramResult away = run({"rekey", "--db", db, "--key-file", k, "--new-key-file", builtIn}, dir);
        EXPECT_EQ(away.status, 0) << away.err;
        EXPECT_EQ(databaseContent(db, BuiltInKey).integrity, "ok");
        const ProgramResult back = run({"rekey", "--db", db, "--new-key-file", k}, dir);
        EXPECT_EQ(back.status, 0) << back.err;
        opensWithTheWholeKeyOnly(db, key);
        const ProgramResult checkedAgain = run({"check", "--db", db, "--key-file", k}, dir);
        EXPECT_EQ(checkedAgain.status, 0) << checkedAgain.err;
        EXPECT_EQ(checkedAgain.out, "Keine Befunde.\n");

        if (!mdbTestData().empty()) {
            const std::string imported = (dir / "import.db").string();
            const ProgramResult e = run({"import-mdb", (mdbTestData() / "nwind.mdb").string(), imported, "--key-file", k}, dir);
            EXPECT_EQ(e.status, 3) << e.err; // Northwind lacks the client tables
            opensWithTheWholeKeyOnly(imported, key);
        }
    }
}

} // namespace
} // namespace zelsap::test
