#pragma once
// The dialog that picks the client database ("zelsap gui --ask-db"). Qt's
// file dialog opens so narrow that its size, type and date columns show only
// their ends; this one opens wide enough and fits those columns to their
// contents, so a clerk can tell the files apart by their dates.
#include <QFileDialog>

#include <string>

namespace zelsap {

class ClientFileDialog : public QFileDialog {
public:
    explicit ClientFileDialog(const QString& folder);

    // The file chosen; empty when the dialog is cancelled.
    std::string choose();
};

} // namespace zelsap
