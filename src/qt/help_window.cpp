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

constexpr std::int32_t FileAccessError = 75; // "Fehler beim Zugriff auf Pfad/Datei"

QPushButton* knopf(QWidget* eltern, const char* text, const char* name)
{
    auto* k = new QPushButton(QString::fromUtf8(text), eltern);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoDefault(false);
    return k;
}

} // namespace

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

    auto* weiter = knopf(this, "Weiter", "cmdWeiter");
    auto* zurueck = knopf(this, "Zurück", "cmdZurueck");
    auto* print = knopf(this, "Drucken …", "cmdDrucken");
    auto* browser = knopf(this, "Im Browser öffnen", "cmdBrowser");
    auto* closeButton = knopf(this, "Schließen", "cmdSchliessen");
    weiter->setToolTip(QStringLiteral("Nächste Stelle (Eingabe, F3)"));
    zurueck->setToolTip(QStringLiteral("Vorige Stelle (Umschalt+F3)"));

    auto* leiste = new QHBoxLayout;
    auto* suchLabel = new QLabel(QStringLiteral("&Suchen:"), this);
    suchLabel->setBuddy(search_);
    leiste->addWidget(suchLabel);
    leiste->addWidget(search_, 1);
    leiste->addWidget(zurueck);
    leiste->addWidget(weiter);
    leiste->addSpacing(12);
    leiste->addWidget(print);
    leiste->addWidget(browser);
    leiste->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(leiste);
    layout->addWidget(text_, 1);
    layout->addWidget(hint_);

    connect(search_, &QLineEdit::returnPressed, this, [this] { search(); });
    // Typing searches from where the last find began, so the mark grows with the word.
    connect(search_, &QLineEdit::textEdited, this, [this] {
        QTextCursor c = text_->textCursor();
        c.setPosition(c.selectionStart());
        text_->setTextCursor(c);
        search();
    });
    connect(weiter, &QPushButton::clicked, this, [this] { search(); });
    connect(zurueck, &QPushButton::clicked, this, [this] { search(true); });
    connect(print, &QPushButton::clicked, this, [this] { printWithDialog(); });
    connect(browser, &QPushButton::clicked, this, [this] { openInBrowser(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    const auto kurz = [this](QKeySequence taste, auto tun) {
        connect(new QShortcut(taste, this), &QShortcut::activated, this, tun);
    };
    kurz(QKeySequence::Find, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    kurz(QKeySequence(Qt::Key_F3), [this] { search(); });
    kurz(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { search(true); });
    kurz(QKeySequence::Print, [this] { printWithDialog(); });
    kurz(QKeySequence(Qt::Key_Escape), [this] { close(); });

    printDialog_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Hilfe drucken"));
        return dialog.exec() == QDialog::Accepted;
    };
    browser_ = [](const QString& datei) { return QDesktopServices::openUrl(QUrl::fromLocalFile(datei)); };
    resize(760, 640);
}

void HelpWindow::present(const QString& datei, const QString& anker)
{
    // The browser would show an unreadable page as an empty one.
    QFile readable(datei);
    if (!readable.open(QIODevice::ReadOnly))
        throw RuntimeError(FileAccessError, "Die Hilfedatei " + datei.toStdString() +
                                                    " kann nicht gelesen werden: " + readable.errorString().toStdString());
    readable.close();
    file_ = datei;
    QUrl url = QUrl::fromLocalFile(datei);
    if (!anker.isEmpty())
        url.setFragment(anker);
    text_->setSource(url);
    const QString titel = text_->documentTitle();
    setWindowTitle(titel.isEmpty() ? QStringLiteral("Hilfe") : titel);
    hint_->clear();
}

bool HelpWindow::search(bool rueckwaerts)
{
    const QString wort = search_->text();
    if (wort.isEmpty()) {
        hint_->clear();
        return false;
    }
    const QTextDocument::FindFlags richtung = rueckwaerts ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool gefunden = text_->find(wort, richtung);
    if (!gefunden) {
        // Round the end of the page, as a clerk expects of "Weiter".
        QTextCursor c = text_->textCursor();
        c.movePosition(rueckwaerts ? QTextCursor::End : QTextCursor::Start);
        text_->setTextCursor(c);
        gefunden = text_->find(wort, richtung);
    }
    hint_->setText(gefunden ? QString() : QStringLiteral("„%1“ kommt auf dieser Seite nicht vor.").arg(wort));
    return gefunden;
}

void HelpWindow::print(QPrinter& printer) const { text_->document()->print(&printer); }

void HelpWindow::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!printDialog_(printer))
        return;
    print(printer);
    hint_->setText(printer.outputFileName().isEmpty()
                          ? QStringLiteral("Die Hilfe ging an den Drucker %1.").arg(printer.printerName())
                          : QStringLiteral("Die Hilfe steht in %1.").arg(printer.outputFileName()));
}

void HelpWindow::openInBrowser()
{
    if (!browser_(file_))
        hint_->setText(QStringLiteral("Kein Browser gefunden; die Hilfe bleibt in diesem Fenster."));
}

} // namespace zelsap
