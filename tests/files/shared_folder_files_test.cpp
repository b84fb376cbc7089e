// Files a run makes in a folder others may write to: a uniquely named file
// is always one made anew, never one that was there; a lock file made anew
// between a contender's open and its lock never gives two holders.
#include "files/output_lock.h"
#include "files/scratch_file.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

TEST(SharedFolderFiles, AUniqueNameThatIsTakenIsNeverOpened)
{
    const fs::path dir = test::freshFolder("shared_folder/eindeutig");
    const fs::path taken = dir / ".wsasap.txt.zelsap-AAAAAA";
    std::ofstream(taken) << "gehört einem anderen";
    fixRandomParts({"AAAAAA", "BBBBBB"});
    {
        ScratchFile file((dir / "wsasap.txt").string());
        EXPECT_EQ(fs::path(file.path()).filename(), ".wsasap.txt.zelsap-BBBBBB");
        ASSERT_EQ(::write(file.fd(), "neu", 3), 3);
    }
    fixRandomParts({});
    EXPECT_EQ(test::fileBytes(taken.string()), "gehört einem anderen");
}

TEST(SharedFolderFiles, ALockFileMadeAnewBetweenOpenAndLockNeverGivesTwoHolders)
{
    const fs::path dir = test::freshFolder("shared_folder/sperre");
    const std::string target = (dir / "wsasap.txt").string();
    std::string heldBy;
    OutputLock first, second, third;
    ASSERT_TRUE(first.tryLock(target, LockHolder::ofThisProcess("1"), heldBy));
    // While the second opens the lock file, the first lets go (its lock file
    // goes with it) and the third makes a new one and takes it.
    bool fired = false, thirdHolds = false;
    lockFileOpenedSeam() = [&] {
        if (fired)
            return;
        fired = true;
        first.release();
        std::string by;
        thirdHolds = third.tryLock(target, LockHolder::ofThisProcess("3"), by);
    };
    const bool secondHolds = second.tryLock(target, LockHolder::ofThisProcess("2"), heldBy);
    lockFileOpenedSeam() = {};
    ASSERT_TRUE(fired);
    EXPECT_TRUE(thirdHolds);
    EXPECT_FALSE(secondHolds) << "two holders of one lock";
    EXPECT_NE(heldBy.find("Arbeitsplatz 3"), std::string::npos) << heldBy;
}

} // namespace
} // namespace zelsap::test
