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

std::string iniDatei(const std::string& inhalt)
{
    const auto dir = std::filesystem::path(ZELSAP_TEST_TMP) / "qt" / "skalieren";
    std::filesystem::create_directories(dir);
    const auto pfad = dir / "RDN-Settings.ini";
    std::ofstream(pfad) << inhalt;
    return pfad.string();
}

TEST(FormSkalieren, ControlsGrowByTheFactorOfTheIniFileAndTheScreen)
{
    SharedState state;
    ScriptedMessageBox messages;
    PeriodeAuswahl dialog(state, messages);
    FrmPeriodeAuswahl window(dialog);
    auto* ok = window.findChild<QPushButton*>("cmdOK");
    const QRect vorher = ok->geometry();
    const QSize formVorher = window.size();
    const double schriftVorher = ok->font().pointSizeF();

    const FixedScreen bildschirm(1280, 1024);
    EXPECT_FALSE(FormSkalieren(window, bildschirm, iniDatei("[Section1]\nSkalieren=0\n")));
    EXPECT_EQ(ok->geometry(), vorher);

    // 1280 pixels wide, step 1: k = 2, factor 1.2.
    EXPECT_EQ(FormSkalieren(window, bildschirm, iniDatei("[Section1]\nSkalieren=1\n[Section2]\nSkFaktor=1\n")), 1.2f);
    EXPECT_EQ(ok->geometry(), QRect(qRound(vorher.x() * 1.2), qRound(vorher.y() * 1.2), qRound(vorher.width() * 1.2),
                                    qRound(vorher.height() * 1.2)));
    EXPECT_EQ(window.size(), QSize(qRound(formVorher.width() * 1.2), qRound(formVorher.height() * 1.2)));
    EXPECT_NEAR(ok->font().pointSizeF(), schriftVorher * 1.2, 0.01);
    EXPECT_NEAR(window.font().pointSizeF(), schriftVorher * 1.2, 0.01);
}

TEST(FormSkalieren, SmallFontsTakeTheFormsFontAndEveryFontGrowsOnce)
{
    QWidget form;
    form.setFont(QFont("Arial", 10));
    auto* geerbt = new QLabel("geerbt", &form);
    geerbt->setObjectName("geerbt");
    auto* small = new QLabel("klein", &form);
    small->setObjectName("klein");
    small->setFont(QFont("Small Fonts", 6));
    FormSkalieren(form, 1.5f);
    EXPECT_NEAR(geerbt->font().pointSizeF(), 15.0, 0.01);
    EXPECT_EQ(small->font().family().toStdString(), "Arial");
    EXPECT_NEAR(small->font().pointSizeF(), 9.0, 0.01);
}

} // namespace
} // namespace zelsap::test
