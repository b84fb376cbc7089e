/*
 * Fills a filterable list for the selection program. Each row's cells go into a QStandardItemModel
 * and its key goes into roles on the first cell. A QSortFilterProxyModel between model and view
 * filters on the search text. Every filter change marks the first visible row, updates the count
 * and enables OK only while a row is left. commit reads the marked row's key back through the
 * proxy and accepts.
 */
#include "qt/forms/selection_window.h"

#include "ui_selection_window.h"

#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace zelsap {
namespace {

// Roles on a row's first cell that carry its object, unit and account numbers for the
// SelectionResult.
constexpr int ObjRole = Qt::UserRole + 1;
constexpr int UnitRole = Qt::UserRole + 2;
constexpr int AccountRole = Qt::UserRole + 3;

QString title(SelectionKind art)
{
    switch (art) {
    case SelectionKind::Object: return QStringLiteral("Objekt Auswahlhilfe");
    case SelectionKind::Unit: return QStringLiteral("BE-Auswahlhilfe");
    case SelectionKind::Account: return QStringLiteral("Konto Auswahlhilfe");
    }
    return {};
}

} // namespace

SelectionWindow::SelectionWindow(SelectionKind art, const std::vector<SelectionRow>& lines, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::SelectionWindow>()), model_(new QStandardItemModel(this)),
      filter_(new QSortFilterProxyModel(this))
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(title(art));
    if (art == SelectionKind::Account)
        ui_->txtFilter->setPlaceholderText(QStringLiteral("Nummer oder Bezeichnung"));
    QStringList headers;
    for (const std::string& header : selectionHeadings(art))
        headers << QString::fromStdString(header);
    model_->setHorizontalHeaderLabels(headers);
    for (const SelectionRow& line : lines) {
        QList<QStandardItem*> cells;
        for (const std::string& column : line.columns)
            cells << new QStandardItem(QString::fromStdString(column));
        // A row must bring at least one column, since its key is kept on the first cell.
        cells.front()->setData(line.key.objNr, ObjRole);
        cells.front()->setData(line.key.beNr, UnitRole);
        cells.front()->setData(line.key.ktoNr, AccountRole);
        model_->appendRow(cells);
    }
    filter_->setSourceModel(model_);
    // Column -1 lets a row pass when any of its columns contains the text, ignoring case.
    filter_->setFilterKeyColumn(-1);
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    ui_->lstSelection->setModel(filter_);
    ui_->lstSelection->resizeColumnsToContents();
    ui_->txtFilter->installEventFilter(this);
    connect(ui_->txtFilter, &QLineEdit::textChanged, this, [this](const QString& text) { filter(text); });
    connect(ui_->lstSelection, &QAbstractItemView::doubleClicked, this, [this] { commit(); });
    connect(ui_->cmdOK, &QPushButton::clicked, this, [this] { commit(); });
    connect(ui_->cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Runs the empty filter once, so the first row is marked and the count shown before the window
    // opens.
    filter({});
}

SelectionWindow::~SelectionWindow() = default;

void SelectionWindow::filter(const QString& text)
{
    // The text is trimmed and matched literally, so " 12 " finds every row with "12" in some
    // column.
    filter_->setFilterFixedString(text.trimmed());
    chooseLine(0);
    const int count = filter_->rowCount();
    ui_->lblCount->setText(count == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(count));
    ui_->cmdOK->setEnabled(count > 0);
}

void SelectionWindow::chooseLine(int line)
{
    // Moves out of range are ignored: Up on the first row and Down on the last keep the mark, and
    // with no rows nothing is marked.
    if (line < 0 || line >= filter_->rowCount())
        return;
    const QModelIndex index = filter_->index(line, 0);
    ui_->lstSelection->setCurrentIndex(index);
    ui_->lstSelection->scrollTo(index);
}

bool SelectionWindow::eventFilter(QObject* object, QEvent* event)
{
    if (object == ui_->txtFilter && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        // The row is -1 when nothing is marked, so Down then marks the first row and Up is
        // ignored.
        const int line = ui_->lstSelection->currentIndex().row();
        if (taste == Qt::Key_Down || taste == Qt::Key_Up) {
            chooseLine(line + (taste == Qt::Key_Down ? 1 : -1));
            // The arrow key is consumed, so it does not also reach the search field.
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

void SelectionWindow::commit()
{
    const QModelIndex index = ui_->lstSelection->currentIndex();
    if (!index.isValid())
        return;
    // The key is read from column 0 of the marked proxy row, whichever column was clicked.
    const QModelIndex first = filter_->index(index.row(), 0);
    selection_.objNr = first.data(ObjRole).toInt();
    // The unit number is narrowed to 16 bits.
    selection_.beNr = static_cast<std::int16_t>(first.data(UnitRole).toInt());
    selection_.ktoNr = first.data(AccountRole).toInt();
    accept();
}

} // namespace zelsap
