/*
 * Tests SapDatei, which opens a target file, takes lines one at a time and closes it. Lines are
 * stored in Windows-1252 and each ends in CR LF, and opening empties any older file. A line that
 * cannot be encoded throws RuntimeError and leaves none of its bytes. A failed write or a missing
 * folder also throws RuntimeError, each with its own number.
 */
#include "export/sap_datei.h"

#include "common/runtime_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelsap {
namespace {

std::string inhalt(const std::filesystem::path& pfad)
{
    // Binary mode keeps CR LF and single bytes exactly as written, so the comparison sees the
    // file's real bytes.
    std::ifstream in(pfad, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path scratch(const char* name)
{
    // Every test of this file writes below one subfolder of the build's scratch folder, created
    // when needed; old files in it are not removed first.
    const std::filesystem::path dir = std::filesystem::path(ZELSAP_TEST_TMP) / "sap_datei";
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(SapDatei, WritesWindows1252WithCrLfAndEmptiesAnOldFile)
{
    const auto pfad = scratch("a.txt");
    { std::ofstream(pfad) << "alter Inhalt, viel länger als die neuen Zeilen\n"; }
    SapDatei datei;
    datei.oeffnen(pfad.string());
    datei.zeileSchreiben("31205Mü0000000350,000815");
    datei.zeileSchreiben("x");
    datei.schliessen();
    // The old, much longer content is gone, so opening truncates instead of writing over the
    // start. The umlaut comes out as a single byte.
    EXPECT_EQ(inhalt(pfad), "31205M\xfc""0000000350,000815\r\nx\r\n");
    EXPECT_EQ(datei.zeilen(), 2);
}

TEST(SapDatei, UnencodableLineLeavesNothingBehind)
{
    const auto pfad = scratch("b.txt");
    SapDatei datei;
    datei.oeffnen(pfad.string());
    datei.zeileSchreiben("eins");
    // The failed line is dropped whole, so "eins" and "drei" follow each other directly below.
    EXPECT_THROW(datei.zeileSchreiben("zwei \xe2\x82\xac\xe4\xb8\x80"), RuntimeError); // CJK has no code point
    datei.zeileSchreiben("drei");
    datei.schliessen();
    EXPECT_EQ(inhalt(pfad), "eins\r\ndrei\r\n");
}

TEST(SapDatei, FailedWriteAndMissingFolderAreErrors)
{
    SapDatei voll;
    voll.oeffnen("/dev/full");
    try {
        voll.zeileSchreiben("eins");
        FAIL() << "write to a full device succeeded";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 57);
    }
    SapDatei fehlt;
    try {
        fehlt.oeffnen(scratch("kein-ordner/x/wsasap.txt").string());
        FAIL() << "opened a file in a missing folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
    }
    // After a failed open the object stays closed.
    EXPECT_FALSE(fehlt.istOffen());
}

} // namespace
} // namespace zelsap
