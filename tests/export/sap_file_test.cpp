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
    datei.oeffnen(pfad.string());
    datei.zeileSchreiben("31205Mü0000000350,000815");
    datei.zeileSchreiben("x");
    datei.sichern();
    EXPECT_EQ(readFile(pfad), OldContent);
    OutputPair paar;
    datei.uebernehmen(paar, false);
    EXPECT_EQ(readFile(pfad), "31205M\xfc""0000000350,000815\r\nx\r\n");
    EXPECT_EQ(datei.zeilen(), 2);
    EXPECT_EQ(fs::status(pfad).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dateien(dir), 1u); // no scratch file left
}

TEST(SapFile, UnencodableLineLeavesNothingBehind)
{
    const auto pfad = freshFolder("sap_datei/kodierung") / "b.txt";
    SapFile datei;
    datei.oeffnen(pfad.string());
    datei.zeileSchreiben("eins");
    try {
        datei.zeileSchreiben("zwei \xe2\x82\xac\xe4\xb8\x80"); // CJK has no code point
        FAIL() << "an unencodable line was written";
    } catch (const RuntimeError& e) {
        EXPECT_FALSE(e.stopsRun());
    }
    datei.zeileSchreiben("drei");
    OutputPair paar;
    datei.uebernehmen(paar, false);
    EXPECT_EQ(readFile(pfad), "eins\r\ndrei\r\n");
}

TEST(SapFile, FailedWriteStopsTheRunAndLeavesTheEarlierFile)
{
    const auto dir = freshFolder("sap_datei/voll");
    const auto pfad = dir / "wsasap.txt";
    { std::ofstream(pfad) << OldContent; }
    WriteFaults fehler(2);
    SapFile datei(fehler.wrapper());
    datei.oeffnen(pfad.string());
    datei.zeileSchreiben("eins");
    for (int versuch = 0; versuch < 2; ++versuch) { // the disk stays full
        try {
            datei.zeileSchreiben("zwei");
            FAIL() << "a failed write went unnoticed";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 57);
            EXPECT_TRUE(e.stopsRun());
            EXPECT_NE(e.description().find("wsasap.txt"), std::string::npos) << e.description();
        }
    }
    OutputPair paar;
    EXPECT_THROW(datei.uebernehmen(paar, false), RuntimeError);
    datei.verwerfen();
    EXPECT_EQ(readFile(pfad), OldContent);
    EXPECT_EQ(dateien(dir), 1u);
}

TEST(SapFile, MissingFolderCannotBeOpened)
{
    SapFile fehlt;
    try {
        fehlt.oeffnen((freshFolder("sap_datei/fehlt") / "kein-ordner" / "wsasap.txt").string());
        FAIL() << "opened a file in a missing folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.stopsRun());
    }
    EXPECT_FALSE(fehlt.istOffen());
}

} // namespace
} // namespace zelsap::test
