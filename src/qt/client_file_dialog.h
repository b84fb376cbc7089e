#pragma once
// The file dialogs of the windows. Qt's file dialog opens so narrow that its
// size, type and date columns show only their ends, and its model writes
// dates and sizes in the system's locale, which is English under LANG=C.
// fitFileDialog opens it wide enough, fits those columns to their contents
// and writes dates and sizes in the program's locale (Austrian), so a clerk
// can tell the files apart by their dates.
#include <QFileDialog>

#include <string>

namespace zelsap {

// Qt's own dialog (German through Qt's translations), sized and with the
// program's dates and sizes; before the dialog is shown.
void fitFileDialog(QFileDialog& dialog);

// The dialog that picks the client database ("zelsap gui --ask-db").
class ClientFileDialog : public QFileDialog {
public:
    explicit ClientFileDialog(const QString& folder);

    // The file chosen; empty when the dialog is cancelled.
    std::string choose();
};

// Asks where to save a file of the filter's kind, proposing `proposal`;
// empty when cancelled.
QString saveFileName(QWidget* owner, const QString& title, const QString& proposal, const QString& filter);

} // namespace zelsap
