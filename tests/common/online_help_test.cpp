#include "common/online_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

struct Fixture {
    ScriptedMessageBox messages;
    RecordingErrorReporter reporter;
    RecordingHelpViewer viewer;
    OnlineHelp help{messages, reporter, viewer};
};

std::string helpFileOnDisk()
{
    const std::filesystem::path dir = std::filesystem::path(ZELSAP_TEST_TMP) / "hilfe";
    std::filesystem::create_directories(dir);
    const auto file = dir / "rdn.html";
    std::ofstream(file) << "<html></html>";
    return file.string();
}

} // namespace

TEST(OnlineHelp, ExistingHelpFileOpensAtTheContext)
{
    Fixture f;
    const std::string file = helpFileOnDisk();
    EXPECT_TRUE(f.help.HilfeAufrufChk(Variant(file)));
    f.help.ShowHelp(4711);
    EXPECT_TRUE(f.messages.shown().empty());
    ASSERT_EQ(f.viewer.opened.size(), 1u);
    EXPECT_EQ(f.viewer.opened[0].helpFile, file);
    EXPECT_EQ(f.viewer.opened[0].context, 4711);
}

TEST(OnlineHelp, UndefinedOrMissingHelpFileGivesOneMessageAndNoHelp)
{
    const std::string folder = std::filesystem::path(helpFileOnDisk()).parent_path().string();
    struct Case { Variant parameter; std::string message; };
    const Case cases[] = {
        {Variant(""), "Die Definition für den App.Helpfile = leer\nEs kann keine Onlinehilfe angezeigt werden !"},
        {Variant(), "Die Definition für den App.Helpfile = leer\nEs kann keine Onlinehilfe angezeigt werden !"},
        {Variant("/gibt/es/nicht.chm"), "Die Hilfedatei (App.HelpFile) /gibt/es/nicht.chm ist nicht auffindbar.\n"
                                        "Es kann keine Onlinehilfe angezeigt werden !"},
        {Variant(folder), "Die Hilfedatei (App.HelpFile) " + folder + " ist nicht auffindbar.\n"
                          "Es kann keine Onlinehilfe angezeigt werden !"},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_FALSE(f.help.HilfeAufrufChk(c.parameter));
        f.help.ShowHelp(1);
        EXPECT_EQ(f.messages.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(f.viewer.opened.empty());
        EXPECT_TRUE(f.reporter.entries.empty());
    }
}

TEST(OnlineHelp, UnreadableParameterIsReportedAndMeansNoHelp)
{
    Fixture f;
    f.help.HilfeAufrufChk(Variant(helpFileOnDisk()));
    EXPECT_FALSE(f.help.HilfeAufrufChk(Variant::null()));
    ASSERT_EQ(f.reporter.entries.size(), 1u);
    EXPECT_EQ(f.reporter.entries[0].location, "rdnZELSAP, in mdlFehlerRD, HilfeAufrufChk");
    EXPECT_EQ(f.reporter.entries[0].number, 94);
    f.help.ShowHelp(1);
    EXPECT_TRUE(f.viewer.opened.empty());
}

} // namespace zelsap::test
