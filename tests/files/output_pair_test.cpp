// A SAP file and its protocol put in place as one pair: over the earlier
// pair, beside it for a stopped run, and the earlier pair kept whole when
// the SAP file cannot go in place.
#include "files/output_pair.h"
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
using test::freshFolder;
using test::readFile;
using test::writeFile;
using test::filesIn;

std::unique_ptr<ScratchFile> neu(const fs::path& ziel, const std::string& text)
{
    auto datei = std::make_unique<ScratchFile>(ziel.string());
    EXPECT_EQ(::write(datei->fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    return datei;
}

TEST(OutputPair, StoppedRunPathPutsTheMarkBeforeTheExtension)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"/t/wsasap.txt", "/t/wsasap.abgebrochen.txt"},
        {"/t/wsasap.pdf", "/t/wsasap.abgebrochen.pdf"},
        {"/t/lohn.2024.dat", "/t/lohn.2024.abgebrochen.dat"},
        {"/t/lohn", "/t/lohn.abgebrochen"},
        {"wsasap.txt", "wsasap.abgebrochen.txt"},
    };
    for (const auto& [pfad, erwartet] : faelle)
        EXPECT_EQ(stoppedRunPath(pfad), erwartet) << pfad;
}

TEST(OutputPair, AFinishedRunReplacesTheEarlierPairAndAStoppedOneGoesBesideIt)
{
    for (const bool angehalten : {false, true}) {
        SCOPED_TRACE(angehalten ? "stopped" : "finished");
        const fs::path dir = freshFolder("output_pair/" + std::string(angehalten ? "angehalten" : "fertig"));
        writeFile(dir / "wsasap.txt", "alt");
        writeFile(dir / "wsasap.pdf", "altes Protokoll");
        OutputPair pairOf;
        pairOf.protocolReady(neu(dir / "wsasap.pdf", "neues Protokoll"));
        const auto sap = neu(dir / "wsasap.txt", "neu");
        const OutputPair::Placed abgelegt = pairOf.commit(*sap, angehalten);
        EXPECT_FALSE(pairOf.protocolWaiting());
        EXPECT_FALSE(abgelegt.protocolFailure);
        const fs::path sapZiel = dir / (angehalten ? "wsasap.abgebrochen.txt" : "wsasap.txt");
        const fs::path pdfZiel = dir / (angehalten ? "wsasap.abgebrochen.pdf" : "wsasap.pdf");
        EXPECT_EQ(abgelegt.sap, sapZiel.string());
        EXPECT_EQ(abgelegt.protocol, pdfZiel.string());
        EXPECT_EQ(readFile(sapZiel), "neu");
        EXPECT_EQ(readFile(pdfZiel), "neues Protokoll");
        if (angehalten) {
            EXPECT_EQ(readFile(dir / "wsasap.txt"), "alt");
            EXPECT_EQ(readFile(dir / "wsasap.pdf"), "altes Protokoll");
            EXPECT_EQ(filesIn(dir).size(), 4u);
        } else {
            EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"wsasap.pdf", "wsasap.txt"}));
        }
    }
}

TEST(OutputPair, ASapFileThatCannotGoInPlaceKeepsTheEarlierPairWhole)
{
    const fs::path dir = freshFolder("output_pair/blockiert");
    // A folder of that name, not empty, cannot be replaced by a file.
    fs::create_directories(dir / "wsasap.txt" / "drin");
    writeFile(dir / "wsasap.pdf", "altes Protokoll");
    OutputPair pairOf;
    pairOf.protocolReady(neu(dir / "wsasap.pdf", "neues Protokoll"));
    {
        const auto sap = neu(dir / "wsasap.txt", "neu");
        EXPECT_THROW(pairOf.commit(*sap, false), RuntimeError);
    }
    EXPECT_EQ(readFile(dir / "wsasap.pdf"), "altes Protokoll");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"wsasap.pdf", "wsasap.txt"}));
}

TEST(OutputPair, WithoutAnEarlierProtocol)
{
    const fs::path dir = freshFolder("output_pair/allein");
    OutputPair pairOf;
    pairOf.protocolReady(neu(dir / "wsasap.pdf", "Protokoll"));
    const auto sap = neu(dir / "wsasap.txt", "eins");
    EXPECT_EQ(pairOf.commit(*sap, false).protocol, (dir / "wsasap.pdf").string());
    EXPECT_EQ(readFile(dir / "wsasap.txt"), "eins");
    EXPECT_EQ(readFile(dir / "wsasap.pdf"), "Protokoll");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"wsasap.pdf", "wsasap.txt"}));
}

} // namespace
} // namespace zelsap::test
