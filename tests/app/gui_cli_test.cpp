#include "client_choice.h"
#include "support/program_run.h"
#include "support/sample_client.h"
#include "support/scoped_environment.h"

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
    const std::string wrong = (m.dir() / "notizen.txt").string();
    std::ofstream(wrong) << "keine Datenbank\n";
    for (const bool cancel : {true, false}) {
        std::deque<std::string> chosen{wrong, cancel ? std::string() : m.dbPath()};
        ScriptedMessageBox messages;
        const auto choice = app::chooseClient(
            [&] {
                const std::string d = chosen.front();
                chosen.pop_front();
                return d;
            },
            messages, "", 1);
        EXPECT_TRUE(chosen.empty());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Critical);
        EXPECT_EQ(messages.shown()[0].text.rfind("Die Datei \"" + wrong + "\" lässt sich nicht als Mandantendatenbank öffnen", 0), 0u)
            << messages.shown()[0].text;
        ASSERT_EQ(choice.has_value(), !cancel);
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
    const std::string wrong = (m.dir() / "kein.db").string();
    std::ofstream(wrong) << "keine Datenbank\n";
    ScriptedMessageBox window;
    testing::internal::CaptureStderr();
    const auto choice = app::openClient(wrong, window, "", 1);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(choice.has_value());
    EXPECT_EQ(stderrText, "");
    ASSERT_EQ(window.shown().size(), 1u);
    EXPECT_EQ(window.shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(window.shown()[0].text, "Die Datei \"" + wrong + "\" lässt sich nicht als Mandantendatenbank öffnen:\n\n"
                                       "Die Datei " + wrong + " ist keine Mandantendatenbank, oder sie ist beschädigt "
                                       "(abgeschnitten): ihre Größe ist kein Vielfaches einer Seite. (Fehler 3343)");
    // A client database opens as before, without a message.
    EXPECT_TRUE(app::openClient(m.dbPath(), window, "", 1).has_value());
    EXPECT_EQ(window.shown().size(), 1u);
}

// The key is the last part of the connect text, a ";" at its end included:
// a client whose key ends in ";" opens from the menu as from every command.
TEST(GuiCli, AClientWhoseKeyEndsInASemicolonOpens)
{
    ScopedEnvironment key("ZELSAP_DB_PASSWORD", std::string("ende;"));
    ScopedEnvironment noKeyFile("ZELSAP_DB_KEY_FILE", std::nullopt);
    ClientFolder m("gui_schluessel_semikolon", "2005-03-31");
    m.close();
    ScriptedMessageBox window;
    EXPECT_TRUE(app::openClient(m.dbPath(), window, "", 1).has_value());
    EXPECT_TRUE(window.shown().empty()) << window.shown()[0].text;
}

} // namespace
} // namespace zelsap::test
