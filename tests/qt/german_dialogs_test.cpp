// What the clerk reads on the standard dialogs: Qt's own ones in German
// whatever the session's language, and a message box wide enough for its
// title beside the window manager's buttons.
#include "qt/german_translations.h"
#include "qt/qt_message_box.h"
#include "support/modal.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <cstdlib>

namespace zelsap::test {
namespace {

TEST(GermanDialogs, TheFileDialogSpeaksGermanUnderAnEnglishSession)
{
    ::setenv("LANG", "C", 1);
    ::setenv("LANGUAGE", "en", 1);
    ASSERT_TRUE(loadGermanQtTranslations(*QCoreApplication::instance()));
    QFileDialog dialog(nullptr, "Mandantendatenbank öffnen");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* suchen = dialog.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(suchen, nullptr);
    EXPECT_EQ(suchen->text(), "Suchen in:");
    const auto* knoepfe = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(knoepfe, nullptr);
    EXPECT_EQ(knoepfe->button(QDialogButtonBox::Open)->text(), "&Öffnen");
    EXPECT_EQ(knoepfe->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    EXPECT_EQ(QLocale().toString(QDate(2024, 12, 13), QLocale::ShortFormat), "13.12.24");
    // The other tests of this program read Qt's own texts as they were.
    QLocale::setDefault(QLocale::c());
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

TEST(GermanDialogs, AShortMessageLeavesRoomForItsTitle)
{
    int breite = 0;
    int titel = 0;
    waehrendModal([&](QWidget& box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        breite = box.width();
        QFont fett = box.font();
        fett.setBold(true);
        titel = QFontMetrics(fett).horizontalAdvance(box.windowTitle());
        box.findChild<QPushButton*>()->click();
    });
    QtMessageBox().show("Pfad nicht gefunden", MsgButtons::OK, MsgIcon::None, {});
    // The title "SAP Export" beside an icon and three buttons of the title bar.
    EXPECT_GE(breite, titel + 150);
}

} // namespace
} // namespace zelsap::test
