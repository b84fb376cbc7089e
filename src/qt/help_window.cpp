/*
 * Builds a top-level help window around a QTextBrowser, with a search bar and its Back, Next,
 * print, browser and close buttons above the page and a hint label below it for messages.
 * present() checks that the page file can be opened, remembers it and loads it, with an optional
 * anchor as the URL fragment; the window title then follows the page's title. search() looks
 * forward or backward from the browser's cursor and wraps once round the page's end. Printing and
 * the desktop browser go through two function members that the constructor fills with a Qt print
 * dialog and QDesktopServices, and that the setters can replace.
 */
#include "qt/help_window.h"

#include "values/runtime_error.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace zelsap {
namespace {

// Error number that present() puts on its RuntimeError when the page file cannot be opened.
constexpr std::int32_t FileAccessError = 75; // "Fehler beim Zugriff auf Pfad/Datei"

// The object name gives each button a fixed name for findChild; autoDefault is switched off so
// that no button becomes a default button for Return.
QPushButton* button(QWidget* parent, const char* text, const char* name)
{
    auto* k = new QPushButton(QString::fromUtf8(text), parent);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoDefault(false);
    return k;
}

} // namespace

// Qt::Window makes the help a top-level window even with a parent, so it still goes with `owner`;
// WA_DeleteOnClose frees it when it closes, so a pointer to it must not be used after close().
HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), text_(new QTextBrowser(this)), search_(new QLineEdit(this)),
      hint_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmHilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Hilfe"));
    text_->setObjectName(QStringLiteral("brwHilfe"));
    // Links to other pages of the help stay here; a web address goes to the browser.
    text_->setOpenExternalLinks(true);
    search_->setObjectName(QStringLiteral("txtSuchen"));
    search_->setPlaceholderText(QStringLiteral("Suchen (Strg+F)"));
    search_->setClearButtonEnabled(true);
    hint_->setObjectName(QStringLiteral("lblHinweis"));

    auto* further = button(this, "Weiter", "cmdWeiter");
    auto* back = button(this, "Zurück", "cmdZurueck");
    auto* print = button(this, "Drucken …", "cmdDrucken");
    auto* browser = button(this, "Im Browser öffnen", "cmdBrowser");
    auto* closeButton = button(this, "Schließen", "cmdSchliessen");
    further->setToolTip(QStringLiteral("Nächste Stelle (Eingabe, F3)"));
    back->setToolTip(QStringLiteral("Vorige Stelle (Umschalt+F3)"));

    auto* bar = new QHBoxLayout;
    // The '&' gives the label an Alt+S mnemonic, and the buddy passes that focus on to the search
    // line.
    auto* suchLabel = new QLabel(QStringLiteral("&Suchen:"), this);
    suchLabel->setBuddy(search_);
    bar->addWidget(suchLabel);
    bar->addWidget(search_, 1);
    bar->addWidget(back);
    bar->addWidget(further);
    bar->addSpacing(12);
    bar->addWidget(print);
    bar->addWidget(browser);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(text_, 1);
    layout->addWidget(hint_);

    connect(search_, &QLineEdit::returnPressed, this, [this] { search(); });
    // Typing searches from where the last find began, so the mark grows with the word.
    connect(search_, &QLineEdit::textEdited, this, [this] {
        // The cursor falls back to where the current match starts, so the new text is tried there
        // first: with "H" found at 10, typing "Hi" finds "Hi" at 10 instead of searching on from
        // 11.
        QTextCursor c = text_->textCursor();
        c.setPosition(c.selectionStart());
        text_->setTextCursor(c);
        search();
    });
    connect(further, &QPushButton::clicked, this, [this] { search(); });
    connect(back, &QPushButton::clicked, this, [this] { search(true); });
    connect(print, &QPushButton::clicked, this, [this] { printWithDialog(); });
    connect(browser, &QPushButton::clicked, this, [this] { openInBrowser(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Each shortcut is a QShortcut owned by the window; `tun` is generic, so each call passes its
    // own lambda unchanged to connect.
    const auto shortcut = [this](QKeySequence taste, auto tun) {
        connect(new QShortcut(taste, this), &QShortcut::activated, this, tun);
    };
    shortcut(QKeySequence::Find, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_F3), [this] { search(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { search(true); });
    shortcut(QKeySequence::Print, [this] { printWithDialog(); });
    // Escape closes the window, and because of WA_DeleteOnClose that also destroys it.
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });

    // The dialog writes the clerk's choices into the given printer; the result says whether the
    // clerk confirmed.
    printDialog_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Hilfe drucken"));
        return dialog.exec() == QDialog::Accepted;
    };
    // False when the desktop finds no handler for the local file URL.
    browser_ = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    resize(760, 640);
}

void HelpWindow::present(const QString& file, const QString& anchor)
{
    // The browser would show an unreadable page as an empty one.
    QFile readable(file);
    // The file is only opened and closed again; nothing is read from it.
    if (!readable.open(QIODevice::ReadOnly))
        throw RuntimeError(FileAccessError, "Die Hilfedatei " + file.toStdString() +
                                                    " kann nicht gelesen werden: " + readable.errorString().toStdString());
    readable.close();
    // Set only after the check, so a page that failed keeps the previous file for openInBrowser.
    file_ = file;
    QUrl url = QUrl::fromLocalFile(file);
    // An anchor "drucken" gives a URL ending in "#drucken"; without one the page opens at its top.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    text_->setSource(url);
    // The title comes from the loaded page; a page without one leaves the window called "Hilfe".
    const QString title = text_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Hilfe") : title);
    hint_->clear();
}

bool HelpWindow::search(bool backwards)
{
    const QString word = search_->text();
    // An empty search line clears an earlier "not found" hint and finds nothing.
    if (word.isEmpty()) {
        hint_->clear();
        return false;
    }
    const QTextDocument::FindFlags direction = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = text_->find(word, direction);
    if (!found) {
        // Round the end of the page, as a clerk expects of "Weiter".
        QTextCursor c = text_->textCursor();
        // Example: the word occurs only at position 5 and the cursor is at 20; the forward find
        // fails, the cursor moves to Start and the second find hits 5. A word not on the page
        // fails both times.
        c.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        text_->setTextCursor(c);
        found = text_->find(word, direction);
    }
    hint_->setText(found ? QString() : QStringLiteral("„%1“ kommt auf dieser Seite nicht vor.").arg(word));
    return found;
}

// Prints the browser's document as it stands, with no dialog; printWithDialog calls it after the
// dialog is confirmed.
void HelpWindow::print(QPrinter& printer) const { text_->document()->print(&printer); }

void HelpWindow::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    // The print job is named after the window title, which present() set to the page's title.
    printer.setDocName(windowTitle());
    // A cancelled dialog prints nothing and leaves the hint as it was.
    if (!printDialog_(printer))
        return;
    print(printer);
    // A set output file name means printing into a file, so the hint names that file instead of a
    // printer.
    hint_->setText(printer.outputFileName().isEmpty()
                          ? QStringLiteral("Die Hilfe ging an den Drucker %1.").arg(printer.printerName())
                          : QStringLiteral("Die Hilfe steht in %1.").arg(printer.outputFileName()));
}

// Before any present() call file_ is empty, and that empty name is what the browser function
// receives.
void HelpWindow::openInBrowser()
{
    if (!browser_(file_))
        hint_->setText(QStringLiteral("Kein Browser gefunden; die Hilfe bleibt in diesem Fenster."));
}

} // namespace zelsap
