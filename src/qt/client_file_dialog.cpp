#include "qt/client_file_dialog.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

namespace zelsap {

ClientFileDialog::ClientFileDialog(const QString& folder)
    : QFileDialog(nullptr, QStringLiteral("Mandantendatenbank öffnen"), folder,
                  QStringLiteral("Mandantendatenbanken (*.db);;Alle Dateien (*)"))
{
    // Qt's own dialog, as every other window of ours: German through Qt's
    // translations, and its detail view is ours to size.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    resize(820, 480);
    if (auto* liste = findChild<QTreeView*>())
        for (int spalte = 1; spalte < liste->header()->count(); ++spalte)
            liste->header()->setSectionResizeMode(spalte, QHeaderView::ResizeToContents);
    // The places on the left ("Computer", the home folder) whole as well.
    if (auto* teilung = findChild<QSplitter*>())
        teilung->setSizes({140, 680});
}

std::string ClientFileDialog::choose()
{
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().first().toStdString();
}

} // namespace zelsap
