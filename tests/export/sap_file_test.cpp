/*
 * Tests SapFile, which writes the export into a scratch file and puts that file in place of the
 * earlier one only on commit. The calls go in order: open, writeLine for each line, then commit,
 * or discard after a failure; save alone leaves the earlier file as it was. A line that cannot be
 * encoded throws an error that does not stop the run, and the line is left out. A failed write or
 * a folder that cannot be opened throws one that does.
 */
#include "export/sap_file.h"

#include "values/runtime_error.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;
using test::freshFolder;
using test::readFile;

// Counts a folder's entries, to show that no scratch file is left beside the target.
std::size_t files(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

const char* const OldContent = "alter Inhalt, viel länger als die neuen Zeilen\n";

TEST(SapFile, ReplacesTheEarlierFileOnlyWhenTakenOverKeepingItsPermissions)
{
    const auto dir = freshFolder("sap_datei/uebernehmen");
    const auto path = dir / "wsasap.txt";
    { std::ofstream(path) << OldContent; }
    ::chmod(path.c_str(), 0640);
    SapFile file;
    file.open(path.string());
    file.writeLine("31205Mü0000000350,000815");
    file.writeLine("x");
    file.save();
    // Save has not touched the target yet; only the commit below replaces it.
    EXPECT_EQ(readFile(path), OldContent);
    OutputPair pairOf;
    file.commit(pairOf, false);
    EXPECT_EQ(readFile(path), "31205M\xfc""0000000350,000815\r\nx\r\n");
    EXPECT_EQ(file.lines(), 2);
    // The new file keeps the 0640 mode given to the earlier file above.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(files(dir), 1u); // no scratch file left
}

TEST(SapFile, UnencodableLineLeavesNothingBehind)
{
    const auto path = freshFolder("sap_datei/kodierung") / "b.txt";
    SapFile file;
    file.open(path.string());
    file.writeLine("eins");
    try {
        file.writeLine("zwei \xe2\x82\xac\xe4\xb8\x80"); // CJK has no code point
        FAIL() << "an unencodable line was written";
    } catch (const RuntimeError& e) {
        EXPECT_FALSE(e.stopsRun());
    }
    file.writeLine("drei");
    OutputPair pairOf;
    file.commit(pairOf, false);
    EXPECT_EQ(readFile(path), "eins\r\ndrei\r\n");
}

TEST(SapFile, FailedWriteStopsTheRunAndLeavesTheEarlierFile)
{
    const auto dir = freshFolder("sap_datei/voll");
    const auto path = dir / "wsasap.txt";
    { std::ofstream(path) << OldContent; }
    WriteFaults error(2);
    // The wrapper is placed in front of the file's writes so that they fail; the loop checks each
    // failing attempt.
    SapFile file(error.wrapper());
    file.open(path.string());
    file.writeLine("eins");
    for (int attempt = 0; attempt < 2; ++attempt) { // the disk stays full
        try {
            file.writeLine("zwei");
            FAIL() << "a failed write went unnoticed";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 57);
            EXPECT_TRUE(e.stopsRun());
            // The message names the target file, so the user can tell which write failed.
            EXPECT_NE(e.description().find("wsasap.txt"), std::string::npos) << e.description();
        }
    }
    OutputPair pairOf;
    // Commit after a failed write throws as well, so a broken file never takes the earlier file's
    // place; discard then removes the scratch file, as the count of one entry shows.
    EXPECT_THROW(file.commit(pairOf, false), RuntimeError);
    file.discard();
    EXPECT_EQ(readFile(path), OldContent);
    EXPECT_EQ(files(dir), 1u);
}

TEST(SapFile, MissingFolderCannotBeOpened)
{
    SapFile missing;
    try {
        missing.open((freshFolder("sap_datei/fehlt") / "kein-ordner" / "wsasap.txt").string());
        FAIL() << "opened a file in a missing folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.stopsRun());
    }
    EXPECT_FALSE(missing.isOpen());
}

} // namespace
} // namespace zelsap::test
