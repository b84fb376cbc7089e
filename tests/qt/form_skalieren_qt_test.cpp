/*
 * Checks that FormSkalieren grows a form's positions, sizes and fonts by one factor. In the first
 * test the factor comes from an ini file's settings and the screen width. In the second it is
 * passed in directly. Each test records the widgets before scaling and compares them afterwards.
 */
#include "qt/form_skalieren_qt.h"

#include "dialogs/period_dialog.h"
#include "qt/forms/frm_periode_auswahl.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zelsap::test {
namespace {

// Writes the text into RDN-Settings.ini in the test's temp folder, replacing what an earlier call
// wrote, and returns its path, so each FormSkalieren call reads only the latest settings.
std::string iniDatei(const std::string& content)
{
    const auto dir = std::filesystem::path(ZELSAP_TEST_TMP) / "qt" / "skalieren";
    std::filesystem::create_directories(dir);
    const auto path = dir / "RDN-Settings.ini";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is handed on.
    std::ofstream(path) << content;
    return path.string();
}

TEST(FormSkalieren, ControlsGrowByTheFactorOfTheIniFileAndTheScreen)
{
    SharedState state;
    ScriptedMessageBox messages;
    PeriodeAuswahl dialog(state, messages);
    FrmPeriodeAuswahl window(dialog);
    auto* ok = window.findChild<QPushButton*>("cmdOK");
    const QRect before = ok->geometry();
    const QSize formBefore = window.size();
    const double fontBefore = ok->font().pointSizeF();

    const FixedScreen screen(1280, 1024);
    // With Skalieren=0 the call returns a zero factor and the button keeps its geometry.
    EXPECT_FALSE(FormSkalieren(window, screen, iniDatei("[Section1]\nSkalieren=0\n")));
    EXPECT_EQ(ok->geometry(), before);

    // 1280 pixels wide, step 1: k = 2, factor 1.2.
    EXPECT_EQ(FormSkalieren(window, screen, iniDatei("[Section1]\nSkalieren=1\n[Section2]\nSkFaktor=1\n")), 1.2f);
    // Each of x, y, width and height is multiplied and rounded with qRound on its own, so position
    // and size both follow the factor.
    EXPECT_EQ(ok->geometry(), QRect(qRound(before.x() * 1.2), qRound(before.y() * 1.2), qRound(before.width() * 1.2),
                                    qRound(before.height() * 1.2)));
    EXPECT_EQ(window.size(), QSize(qRound(formBefore.width() * 1.2), qRound(formBefore.height() * 1.2)));
    EXPECT_NEAR(ok->font().pointSizeF(), fontBefore * 1.2, 0.01);
    // The window's font is expected at the button's former size times 1.2, which holds only
    // because both started at the same point size.
    EXPECT_NEAR(window.font().pointSizeF(), fontBefore * 1.2, 0.01);
}

TEST(FormSkalieren, SmallFontsTakeTheFormsFontAndEveryFontGrowsOnce)
{
    QWidget form;
    form.setFont(QFont("Arial", 10));
    auto* inherited = new QLabel("geerbt", &form);
    inherited->setObjectName("geerbt");
    auto* small = new QLabel("klein", &form);
    small->setObjectName("klein");
    small->setFont(QFont("Small Fonts", 6));
    // The factor 1.5 is applied directly: the inherited label grows once from 10 to 15 pt, not a
    // second time through its parent, and the Small Fonts label takes the form's family while its
    // own 6 pt becomes 9.
    FormSkalieren(form, 1.5f);
    EXPECT_NEAR(inherited->font().pointSizeF(), 15.0, 0.01);
    EXPECT_EQ(small->font().family().toStdString(), "Arial");
    EXPECT_NEAR(small->font().pointSizeF(), 9.0, 0.01);
}

} // namespace
} // namespace zelsap::test
