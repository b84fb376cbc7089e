#include "support/sap_mandant.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

TEST(GuiCli, WithoutADisplaySaysSoAndFails)
{
    Mandant m("gui_ohne_bildschirm", "2005-03-31");
    m.fertig();
    const Ergebnis e = zelsap({"gui", "--db", m.dbPfad()}, m.dir(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("kein Bildschirm gefunden"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("zelsap export"), std::string::npos) << e.err;
}

TEST(GuiCli, WrongUsage)
{
    const Ergebnis ohneDb = zelsap({"gui"}, ZELSAP_TEST_TMP);
    EXPECT_EQ(ohneDb.status, 2);
    EXPECT_NE(ohneDb.err.find("--db fehlt"), std::string::npos) << ohneDb.err;
    // --accounts takes no value: the account form's call still needs its database.
    const Ergebnis konten = zelsap({"gui", "--accounts"}, ZELSAP_TEST_TMP);
    EXPECT_EQ(konten.status, 2);
    EXPECT_NE(konten.err.find("--db fehlt"), std::string::npos) << konten.err;
    const Ergebnis platz = zelsap({"gui", "--db", "x.db", "--workstation", "zwei"}, ZELSAP_TEST_TMP);
    EXPECT_EQ(platz.status, 2);
}

} // namespace
} // namespace zelsap::test
