// The folder a clerk names for the SAP file: whatever stands at its probe
// file, the answer comes at once and says whether the folder is there.
#include "export/output_folder.h"

#include "common/error_reporter.h"
#include "support/files.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

TEST(OutputFolder, TheProbeNeverWaitsAndTellsAMissingFolder)
{
    const fs::path root = freshFolder("export/output_folder");
    fs::create_directory(root / "leer");
    fs::create_directory(root / "fifo");
    ASSERT_EQ(::mkfifo((root / "fifo" / "Test.dat").c_str(), 0600), 0);
    fs::create_directory(root / "link");
    fs::create_symlink(root / "nirgends", root / "link" / "Test.dat");
    std::ofstream(root / "datei") << "x";

    struct Case {
        const char* folder;
        bool missing;
    };
    const Case cases[] = {
        {"leer", false}, {"fifo", false}, {"link", false}, {"fehlt", true}, {"datei", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        RecordingErrorReporter errors;
        ScriptedMessageBox messages;
        const std::string folder = namedOutputFolder((root / c.folder).string(), errors, messages);
        EXPECT_EQ(folder, (root / c.folder).string() + "/");
        EXPECT_EQ(messages.texts(), c.missing ? std::vector<std::string>{"Pfad nicht gefunden"}
                                              : std::vector<std::string>{});
        EXPECT_TRUE(errors.entries.empty());
    }
}

} // namespace
} // namespace zelsap::test
