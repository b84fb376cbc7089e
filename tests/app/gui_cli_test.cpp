#include "client_choice.h"
#include "support/program_run.h"
#include "support/sample_client.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

namespace zelsap::test {
namespace {

TEST(GuiCli, WithoutADisplaySaysSoAndFails)
{
    ClientFolder m("gui_ohne_bildschirm", "2005-03-31");
    m.close();
    const ProgramResult e = zelsap({"gui", "--db", m.dbPath()}, m.dir(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("kein Bildschirm gefunden"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("zelsap export"), std::string::npos) << e.err;
}

// Started from the menu: a file that is no client database is named in a
// window and the file dialog comes again, until one opens or it is cancelled.
TEST(GuiCli, AWrongFileIsNamedAndTheDialogComesAgain)
{
    ClientFolder m("gui_falsche_datei", "2005-03-31");
    m.close();
    const std::string falsch = (m.dir() / "notizen.txt").string();
    std::ofstream(falsch) << "keine Datenbank\n";
    for (const bool abbrechen : {true, false}) {
        std::deque<std::string> gewaehlt{falsch, abbrechen ? std::string() : m.dbPath()};
        ScriptedMessageBox meldungen;
        const auto choice = app::chooseClient(
            [&] {
                const std::string d = gewaehlt.front();
                gewaehlt.pop_front();
                return d;
            },
            meldungen, "", 1);
        EXPECT_TRUE(gewaehlt.empty());
        ASSERT_EQ(meldungen.shown().size(), 1u);
        EXPECT_EQ(meldungen.shown()[0].icon, MsgIcon::Critical);
        EXPECT_EQ(meldungen.shown()[0].text.rfind("Die Datei \"" + falsch + "\" lässt sich nicht als Mandantendatenbank öffnen", 0), 0u)
            << meldungen.shown()[0].text;
        ASSERT_EQ(choice.has_value(), !abbrechen);
        if (choice) {
            EXPECT_EQ(choice->db, m.dbPath());
            EXPECT_EQ(choice->parameter[5].asDate(), Date::serial(2005, 3, 31));
        }
    }
}

// zelsap gui --db with a file that is no client database: the message in a
// window, German from its first word, and nothing in English on standard error.
TEST(GuiCli, ANamedFileThatIsNoClientDatabaseIsSaidInTheWindow)
{
    ClientFolder m("gui_db_falsch", "2005-03-31");
    m.close();
    const std::string falsch = (m.dir() / "kein.db").string();
    std::ofstream(falsch) << "keine Datenbank\n";
    ScriptedMessageBox window;
    testing::internal::CaptureStderr();
    const auto choice = app::openClient(falsch, window, "", 1);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(choice.has_value());
    EXPECT_EQ(stderrText, "");
    ASSERT_EQ(window.shown().size(), 1u);
    EXPECT_EQ(window.shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(window.shown()[0].text, "Die Datei \"" + falsch + "\" lässt sich nicht als Mandantendatenbank öffnen:\n\n"
                                       "Die Datei " + falsch + " ist keine Mandantendatenbank, oder sie ist beschädigt "
                                       "(abgeschnitten): ihre Größe ist kein Vielfaches einer Seite. (Fehler 3343)");
    // A client database opens as before, without a message.
    EXPECT_TRUE(app::openClient(m.dbPath(), window, "", 1).has_value());
    EXPECT_EQ(window.shown().size(), 1u);
}

} // namespace
} // namespace zelsap::test
