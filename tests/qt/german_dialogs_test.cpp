// What the clerk reads on the standard dialogs: Qt's own ones in German
// whatever the session's language, and a message box wide enough for its
// title beside the window manager's buttons.
#include "qt/client_file_dialog.h"
#include "qt/german_translations.h"
#include "support/files.h"
#include "qt/qt_message_box.h"
#include "support/modal.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QTreeView>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <cstdlib>
#include <filesystem>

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
    const auto* search = dialog.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), "Suchen in:");
    const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), "&Öffnen");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    EXPECT_EQ(QLocale().toString(QDate(2024, 12, 13), QLocale::ShortFormat), "13.12.24");
    // The other tests of this program read Qt's own texts as they were.
    QLocale::setDefault(QLocale::c());
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The detail view's size and date columns in the program's locale, though
// Qt's file model writes them in the system's (English under LANG=C).
TEST(GermanDialogs, TheFileDialogWritesSizesAndDatesTheAustrianWay)
{
    const std::filesystem::path ordner = freshFolder("qt/datei_dialog");
    writeFile(ordner / "mandant.db", std::string(43008, 'x'));
    const QDateTime zeit(QDate(2026, 12, 13), QTime(9, 5));
    QFile datei(QString::fromStdString((ordner / "mandant.db").string()));
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    ASSERT_TRUE(datei.setFileTime(zeit, QFileDevice::FileModificationTime));
    datei.close();
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    ClientFileDialog dialog(QString::fromStdString(ordner.string()));
    dialog.show();
    auto* liste = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(liste, nullptr);
    QAbstractItemModel* modell = liste->model();
    QModelIndex zeile;
    for (int i = 0; i < 250 && !zeile.isValid(); ++i) {
        QTest::qWait(20);
        const QModelIndexList treffer = modell->match(modell->index(0, 0, liste->rootIndex()), Qt::DisplayRole,
                                                      QStringLiteral("mandant.db"), 1, Qt::MatchExactly);
        if (!treffer.isEmpty())
            zeile = treffer.first();
    }
    ASSERT_TRUE(zeile.isValid());
    EXPECT_EQ(modell->index(zeile.row(), 1, zeile.parent()).data().toString().toStdString(), "42,0 kB");
    const std::string datum = modell->index(zeile.row(), 3, zeile.parent()).data().toString().toStdString();
    EXPECT_EQ(datum.rfind("13.12.", 0), 0u) << datum;
    EXPECT_NE(datum.find("09:05"), std::string::npos) << datum;
    QLocale::setDefault(vorher);
}

TEST(GermanDialogs, AShortMessageLeavesRoomForItsTitle)
{
    int breite = 0;
    int titel = 0;
    duringModal([&](QWidget& box) {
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
