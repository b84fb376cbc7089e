// F1 shows the shipped help page in the program's own window: found words
// are marked round the page's end, the page prints through the dialog's
// printer, and a browser is only asked when the clerk asks for it.
#include "qt/help_window.h"
#include "qt/qt_help_viewer.h"
#include "support/files.h"
#include "values/runtime_error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <filesystem>

namespace zelsap::test {
namespace {

// Every test here opens this page, so its text must contain "Drucken abbrechen" and at least two
// "Ausgabedatei".
const std::string HelpPage = std::string(ZELSAP_SOURCE_DIR) + "/docs/zelsap-hilfe.html";

// Looks up a child by object name, as any QWidget unless T says otherwise; a missing child records
// a failure but still returns null, so a caller that dereferences it ends the test.
template <typename T = QWidget>
T* kind(QWidget* w, const char* name)
{
    T* k = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(k, nullptr) << name;
    return k;
}

// The hint label is where search, printing and the browser request report their outcome.
std::string hint(HelpWindow* w) { return kind<QLabel>(w, "lblHinweis")->text().toStdString(); }

TEST(HelpWindow, F1ShowsTheShippedPageInItsOwnWindowOncePerOwner)
{
    QWidget form;
    form.show();
    QtHelpViewer viewer;
    // The second argument is the help context; opening the page again must reuse this window
    // rather than create another.
    viewer.open(HelpPage, 30);
    HelpWindow* window = viewer.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Hilfe: SAP Export");
    const QString text = kind<QTextBrowser>(window, "brwHilfe")->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Drucken abbrechen")));
    viewer.open(HelpPage, 30);
    EXPECT_EQ(viewer.window(), window);
    // A missing page is the help check's message; a folder of that name cannot be read.
    const std::filesystem::path folder = freshFolder("qt/hilfe_ordner") / "hilfe.html";
    std::filesystem::create_directories(folder);
    try {
        // A directory cannot be read as a page, so open must throw RuntimeError 75 with the path
        // in its description; reaching the next line means nothing was thrown.
        viewer.open(folder.string(), 0);
        ADD_FAILURE() << "a folder was shown as the help page";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_NE(e.description().find(folder.string()), std::string::npos) << e.description();
    }
}

TEST(HelpWindow, SearchMarksEachPlaceInTurnRoundTheEndAndSaysWhenThereIsNone)
{
    HelpWindow window;
    window.present(QString::fromStdString(HelpPage));
    window.show();
    auto* browser = kind<QTextBrowser>(&window, "brwHilfe");
    auto* search = kind<QLineEdit>(&window, "txtSuchen");
    const QString word = QStringLiteral("Ausgabedatei");
    // The loop below presses Return once per occurrence, so after count presses the selection has
    // wrapped back to where typing left it.
    const int count = static_cast<int>(browser->toPlainText().count(word));
    ASSERT_GE(count, 2);
    QTest::keyClicks(search, word);
    // The first place is where typing the word alone put the selection, before any Return.
    std::vector<int> places{browser->textCursor().selectionStart()};
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(browser->textCursor().selectedText(), word);
        places.push_back(browser->textCursor().selectionStart());
    }
    // Round the end: the place after the last is the first again.
    EXPECT_EQ(places.front(), places.back());
    EXPECT_LT(places[0], places[1]);
    // Going back from the wrapped first place lands on the last occurrence, places[count - 1].
    QTest::mouseClick(kind(&window, "cmdZurueck"), Qt::LeftButton);
    EXPECT_EQ(browser->textCursor().selectionStart(), places[count - 1]);
    EXPECT_EQ(hint(&window), "");

    search->clear();
    QTest::keyClicks(search, "Lohnsteuerausgleich");
    // For an absent word, search returns false and the hint names the word in German quotes.
    EXPECT_FALSE(window.search());
    EXPECT_EQ(hint(&window), "„Lohnsteuerausgleich“ kommt auf dieser Seite nicht vor.");
}

TEST(HelpWindow, PrintsThroughTheChosenPrinterAndAsksABrowserOnlyOnRequest)
{
    const std::filesystem::path pdf = freshFolder("qt/hilfe_druck") / "hilfe.pdf";
    HelpWindow window;
    int browserAsked = 0;
    // The browser hook counts each request and reports failure, so no browser is started.
    window.setBrowser([&](const QString&) {
        ++browserAsked;
        return false;
    });
    // Presenting with a context must not ask the browser.
    window.present(QString::fromStdString(HelpPage), QStringLiteral("kontext-30"));
    window.show();
    EXPECT_EQ(browserAsked, 0);
    // The print dialog hook accepts without showing anything and sends the printer's output to a
    // PDF file the test can inspect.
    window.setPrintDialog([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    });
    QTest::mouseClick(kind(&window, "cmdDrucken"), Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // More than 1000 bytes shows that a page was written, not just an empty file.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    EXPECT_EQ(hint(&window), "Die Hilfe steht in " + pdf.string() + ".");

    // Only cmdBrowser calls the hook; its false result keeps the help here and the hint says so.
    QTest::mouseClick(kind(&window, "cmdBrowser"), Qt::LeftButton);
    EXPECT_EQ(browserAsked, 1);
    EXPECT_EQ(hint(&window), "Kein Browser gefunden; die Hilfe bleibt in diesem Fenster.");
}

} // namespace
} // namespace zelsap::test
