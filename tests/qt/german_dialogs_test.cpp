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
    const std::filesystem::path folder = freshFolder("qt/datei_dialog");
    writeFile(folder / "mandant.db", std::string(43008, 'x'));
    const QDateTime time(QDate(2026, 12, 13), QTime(9, 5));
    QFile file(QString::fromStdString((folder / "mandant.db").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    ClientFileDialog dialog(QString::fromStdString(folder.string()));
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    QModelIndex line;
    for (int i = 0; i < 250 && !line.isValid(); ++i) {
        QTest::qWait(20);
        const QModelIndexList match = model->match(model->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                                      QStringLiteral("mandant.db"), 1, Qt::MatchExactly);
        if (!match.isEmpty())
            line = match.first();
    }
    ASSERT_TRUE(line.isValid());
    EXPECT_EQ(model->index(line.row(), 1, line.parent()).data().toString().toStdString(), "42,0 kB");
    const std::string date = model->index(line.row(), 3, line.parent()).data().toString().toStdString();
    EXPECT_EQ(date.rfind("13.12.", 0), 0u) << date;
    EXPECT_NE(date.find("09:05"), std::string::npos) << date;
    QLocale::setDefault(before);
}

TEST(GermanDialogs, AShortMessageLeavesRoomForItsTitle)
{
    int width = 0;
    int title = 0;
    duringModal([&](QWidget& box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        width = box.width();
        QFont bold = box.font();
        bold.setBold(true);
        title = QFontMetrics(bold).horizontalAdvance(box.windowTitle());
        box.findChild<QPushButton*>()->click();
    });
    QtMessageBox().show("Pfad nicht gefunden", MsgButtons::OK, MsgIcon::None, {});
    // The title "SAP Export" beside an icon and three buttons of the title bar.
    EXPECT_GE(width, title + 150);
}

} // namespace
} // namespace zelsap::test
