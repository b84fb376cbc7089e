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

std::size_t dateien(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

const char* const OldContent = "alter Inhalt, viel länger als die neuen Zeilen\n";

TEST(SapFile, ReplacesTheEarlierFileOnlyWhenTakenOverKeepingItsPermissions)
{
    const auto dir = freshFolder("sap_datei/uebernehmen");
    const auto pfad = dir / "wsasap.txt";
    { std::ofstream(pfad) << OldContent; }
    ::chmod(pfad.c_str(), 0640);
    SapFile datei;
    datei.open(pfad.string());
    datei.writeLine("31205Mü0000000350,000815");
    datei.writeLine("x");
    datei.save();
    EXPECT_EQ(readFile(pfad), OldContent);
    OutputPair pairOf;
    datei.commit(pairOf, false);
    EXPECT_EQ(readFile(pfad), "31205M\xfc""0000000350,000815\r\nx\r\n");
    EXPECT_EQ(datei.lines(), 2);
    EXPECT_EQ(fs::status(pfad).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dateien(dir), 1u); // no scratch file left
}

TEST(SapFile, UnencodableLineLeavesNothingBehind)
{
    const auto pfad = freshFolder("sap_datei/kodierung") / "b.txt";
    SapFile datei;
    datei.open(pfad.string());
    datei.writeLine("eins");
    try {
        datei.writeLine("zwei \xe2\x82\xac\xe4\xb8\x80"); // CJK has no code point
        FAIL() << "an unencodable line was written";
    } catch (const RuntimeError& e) {
        EXPECT_FALSE(e.stopsRun());
    }
    datei.writeLine("drei");
    OutputPair pairOf;
    datei.commit(pairOf, false);
    EXPECT_EQ(readFile(pfad), "eins\r\ndrei\r\n");
}

TEST(SapFile, FailedWriteStopsTheRunAndLeavesTheEarlierFile)
{
    const auto dir = freshFolder("sap_datei/voll");
    const auto pfad = dir / "wsasap.txt";
    { std::ofstream(pfad) << OldContent; }
    WriteFaults fehler(2);
    SapFile datei(fehler.wrapper());
    datei.open(pfad.string());
    datei.writeLine("eins");
    for (int versuch = 0; versuch < 2; ++versuch) { // the disk stays full
        try {
            datei.writeLine("zwei");
            FAIL() << "a failed write went unnoticed";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 57);
            EXPECT_TRUE(e.stopsRun());
            EXPECT_NE(e.description().find("wsasap.txt"), std::string::npos) << e.description();
        }
    }
    OutputPair pairOf;
    EXPECT_THROW(datei.commit(pairOf, false), RuntimeError);
    datei.discard();
    EXPECT_EQ(readFile(pfad), OldContent);
    EXPECT_EQ(dateien(dir), 1u);
}

TEST(SapFile, MissingFolderCannotBeOpened)
{
    SapFile fehlt;
    try {
        fehlt.open((freshFolder("sap_datei/fehlt") / "kein-ordner" / "wsasap.txt").string());
        FAIL() << "opened a file in a missing folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.stopsRun());
    }
    EXPECT_FALSE(fehlt.isOpen());
}

} // namespace
} // namespace zelsap::test
