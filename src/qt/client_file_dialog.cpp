/*
 * Adapts Qt's widget file dialog so dates and sizes follow the program's locale and its columns
 * show whole. A proxy model rewrites the size and date cells. fitFileDialog applies this to the
 * open dialog for a client database and to the save dialog alike. It must run before the dialog is
 * shown.
 */
#include "qt/client_file_dialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>

namespace zelsap {
namespace {

// The columns of Qt's file model.
constexpr int ColumnSize = 1;
// Column 2, the file type, keeps the model's own text.
constexpr int ColumnDate = 3;

// Size and date of a file in the program's locale rather than the system's.
class LocalFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles and columns, and any model that is not a file model, pass through unchanged.
        if (role != Qt::DisplayRole || !files || (index.column() != ColumnSize && index.column() != ColumnDate))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        // A default-constructed QLocale is the program's default locale, not necessarily the
        // system's.
        const QLocale location;
        if (index.column() == ColumnDate)
            return location.toString(info.lastModified(), QLocale::ShortFormat);
        // Folders keep the model's size cell, since they have no file size.
        if (info.isDir())
            return QIdentityProxyModel::data(index, role);
        // One decimal and 1024-based steps, so 1536 bytes shows as one and a half kilobytes.
        return location.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
    }
};

} // namespace

void fitFileDialog(QFileDialog& dialog)
{
    // The proxy model and the child lookups below work only on Qt's own dialog, not a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Parented to the dialog, so it is destroyed with it.
    dialog.setProxyModel(new LocalFileDetails(&dialog));
    dialog.resize(820, 480);
    // The name column keeps its own sizing; the columns after it take the width of their contents.
    if (auto* list = dialog.findChild<QTreeView*>())
        for (int column = 1; column < list->header()->count(); ++column)
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The places on the left ("Computer", the home folder) whole as well.
    if (auto* division = dialog.findChild<QSplitter*>())
        division->setSizes({140, 680});
}

ClientFileDialog::ClientFileDialog(const QString& folder)
    : QFileDialog(nullptr, QStringLiteral("Mandantendatenbank öffnen"), folder,
                  QStringLiteral("Mandantendatenbanken (*.db);;Alle Dateien (*)"))
{
    fitFileDialog(*this);
    // Only a file that already exists can be accepted.
    setFileMode(QFileDialog::ExistingFile);
}

std::string ClientFileDialog::choose()
{
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().first().toStdString();
}

QString saveFileName(QWidget* owner, const QString& title, const QString& proposal, const QString& filter)
{
    QFileDialog dialog(owner, title, proposal, filter);
    fitFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Prefills the name field with the proposal, so accepting at once saves under it.
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace zelsap
