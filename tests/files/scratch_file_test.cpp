// A file written under a scratch name and put in place whole: placed only
// where nothing is yet when asked so, and a database made into it by an
// engine leaves neither itself nor its journal behind when discarded.
#include "files/scratch_file.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) { return test::freshFolder("scratch_file/" + name); }

using test::filesIn;

std::string textOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(ScratchFile& file, const std::string& text)
{
    ASSERT_EQ(::write(file.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(ScratchFile, CommitAsNewPlacesTheFileOnlyWhereThereIsNone)
{
    const fs::path dir = freshFolder("als_neu");
    {
        ScratchFile file((dir / "neu.db").string());
        write(file, "neu");
        EXPECT_TRUE(file.commitAsNew());
    }
    std::ofstream(dir / "da.db") << "alt";
    {
        ScratchFile file((dir / "da.db").string());
        write(file, "neu");
        EXPECT_FALSE(file.commitAsNew());
    }
    EXPECT_EQ(textOf(dir / "neu.db"), "neu");
    EXPECT_EQ(textOf(dir / "da.db"), "alt");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"da.db", "neu.db"}));
}

// An engine that makes its file itself: the scratch name is left free for
// it, and what it made there is committed, or discarded with its journal.
TEST(ScratchFile, AVacatedNameTakesWhatTheEngineMadeThere)
{
    const fs::path dir = freshFolder("geraeumt");
    {
        ScratchFile file((dir / "mandant.db").string());
        file.vacate();
        EXPECT_FALSE(fs::exists(file.path()));
        std::ofstream(file.path()) << "datenbank";
        file.commit();
    }
    EXPECT_EQ(textOf(dir / "mandant.db"), "datenbank");
    {
        ScratchFile file((dir / "abbruch.db").string());
        file.vacate();
        std::ofstream(file.path()) << "halb";
        std::ofstream(file.path() + "-journal") << "halb";
    }
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"mandant.db"}));
}

TEST(ScratchFile, ScratchNamesAndTheirJournalsAreKnownAsSuch)
{
    const std::pair<const char*, bool> cases[] = {
        {".wsasap.txt.zelsap-a1B2c3", true},
        {".mandant.db.zelsap-a1B2c3-journal", true},
        {".mandant.db.zelsap-a1B2c3-wal", true},
        {".mandant.db.zelsap-a1B2c3-shm", true},
        {".mandant.db.zelsap-a1B2c-journal", false}, // random part too short
        {".mandant.db.zelsap-a1B2c3-kopie", false},
        {"mandant.db.zelsap-a1B2c3", false}, // not hidden
        {"-journal", false},
        {".mandant.db.lock", false},
    };
    for (const auto& [name, scratch] : cases)
        EXPECT_EQ(isScratchFileName(name), scratch) << name;
}

} // namespace
} // namespace zelsap::test
