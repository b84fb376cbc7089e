#pragma once
// The program's own help window: the help page in a text browser, with a
// search line and printing, so that F1 needs nothing installed beside the
// program. A desktop browser opens the page only when the clerk asks.
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPrinter;
class QTextBrowser;

namespace zelsap {

class HelpWindow : public QWidget {
public:
    // `owner`: the window the help belongs to; the help stays usable while
    // that window is modal and goes with it.
    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows the page `file` at the anchor `anchor` (none: its start); a page
    // that cannot be read throws a RuntimeError naming it.
    void present(const QString& file, const QString& anchor = {});

    // The next (or previous) place of the search text, from the cursor on
    // and round the page's end; false, and said below the line, when the
    // page does not contain it.
    bool search(bool backwards = false);
    // The page on `printer` as the browser shows it, without the dialog.
    void print(QPrinter& printer) const;
    // Where "Drucken …" and "Im Browser öffnen" go; tests put their own here.
    void setPrintDialog(std::function<bool(QPrinter&)> dialog) { printDialog_ = std::move(dialog); }
    void setBrowser(std::function<bool(const QString&)> browser) { browser_ = std::move(browser); }

private:
    void printWithDialog();
    void openInBrowser();

    QTextBrowser* text_;
    QLineEdit* search_;
    QLabel* hint_;
    QString file_;
    std::function<bool(QPrinter&)> printDialog_;
    std::function<bool(const QString&)> browser_;
};

} // namespace zelsap
