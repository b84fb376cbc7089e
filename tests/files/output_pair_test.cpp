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

// Makes a scratch file for target and writes text through its descriptor. EXPECT is used because
// the helper returns a value, so a short write is reported and the file is still handed back.
std::unique_ptr<ScratchFile> fresh(const fs::path& target, const std::string& text)
{
    auto file = std::make_unique<ScratchFile>(target.string());
    EXPECT_EQ(::write(file->fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    return file;
}

TEST(OutputPair, StoppedRunPathPutsTheMarkBeforeTheExtension)
{
    // The mark goes before the last extension only, for example lohn.2024.dat becomes
    // lohn.2024.abgebrochen.dat. A name without an extension gets it appended, and a bare name
    // stays without a folder.
    const std::pair<const char*, const char*> cases[] = {
        {"/t/wsasap.txt", "/t/wsasap.abgebrochen.txt"},
        {"/t/wsasap.pdf", "/t/wsasap.abgebrochen.pdf"},
        {"/t/lohn.2024.dat", "/t/lohn.2024.abgebrochen.dat"},
        {"/t/lohn", "/t/lohn.abgebrochen"},
        {"wsasap.txt", "wsasap.abgebrochen.txt"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(stoppedRunPath(path), expected) << path;
}

TEST(OutputPair, AFinishedRunReplacesTheEarlierPairAndAStoppedOneGoesBesideIt)
{
    // The same setup is run once finished and once stopped. Only the target names and whether the
    // earlier pair survives differ.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "stopped" : "finished");
        const fs::path dir = freshFolder("output_pair/" + std::string(paused ? "angehalten" : "fertig"));
        writeFile(dir / "wsasap.txt", "alt");
        writeFile(dir / "wsasap.pdf", "altes Protokoll");
        OutputPair pairOf;
        // The protocol is handed over before commit. commit places it with the SAP file and leaves
        // nothing waiting.
        pairOf.protocolReady(fresh(dir / "wsasap.pdf", "neues Protokoll"));
        const auto sap = fresh(dir / "wsasap.txt", "neu");
        const OutputPair::Placed stored = pairOf.commit(*sap, paused);
        EXPECT_FALSE(pairOf.protocolWaiting());
        EXPECT_FALSE(stored.protocolFailure);
        const fs::path sapTarget = dir / (paused ? "wsasap.abgebrochen.txt" : "wsasap.txt");
        const fs::path pdfTarget = dir / (paused ? "wsasap.abgebrochen.pdf" : "wsasap.pdf");
        EXPECT_EQ(stored.sap, sapTarget.string());
        EXPECT_EQ(stored.protocol, pdfTarget.string());
        EXPECT_EQ(readFile(sapTarget), "neu");
        EXPECT_EQ(readFile(pdfTarget), "neues Protokoll");
        if (paused) {
            EXPECT_EQ(readFile(dir / "wsasap.txt"), "alt");
            EXPECT_EQ(readFile(dir / "wsasap.pdf"), "altes Protokoll");
            // Four files: the untouched earlier pair plus the .abgebrochen pair beside it.
            EXPECT_EQ(filesIn(dir).size(), 4u);
        } else {
            // Only the two target names remain, so neither scratch file is left behind.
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
    pairOf.protocolReady(fresh(dir / "wsasap.pdf", "neues Protokoll"));
    {
        const auto sap = fresh(dir / "wsasap.txt", "neu");
        EXPECT_THROW(pairOf.commit(*sap, false), RuntimeError);
    }
    // The ready protocol was not moved over the earlier one, because the SAP file could not be
    // placed.
    EXPECT_EQ(readFile(dir / "wsasap.pdf"), "altes Protokoll");
    // Here wsasap.txt is the blocking folder, and no scratch or .abgebrochen names were left.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"wsasap.pdf", "wsasap.txt"}));
}

TEST(OutputPair, WithoutAnEarlierProtocol)
{
    const fs::path dir = freshFolder("output_pair/allein");
    OutputPair pairOf;
    pairOf.protocolReady(fresh(dir / "wsasap.pdf", "Protokoll"));
    const auto sap = fresh(dir / "wsasap.txt", "eins");
    // The returned protocol path is the target name even when no earlier protocol stood there.
    EXPECT_EQ(pairOf.commit(*sap, false).protocol, (dir / "wsasap.pdf").string());
    EXPECT_EQ(readFile(dir / "wsasap.txt"), "eins");
    EXPECT_EQ(readFile(dir / "wsasap.pdf"), "Protokoll");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"wsasap.pdf", "wsasap.txt"}));
}

} // namespace
} // namespace zelsap::test
