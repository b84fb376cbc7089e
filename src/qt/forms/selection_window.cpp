#include "qt/forms/selection_window.h"

#include "ui_selection_window.h"

#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace zelsap {
namespace {

constexpr int ObjRole = Qt::UserRole + 1;
constexpr int UnitRole = Qt::UserRole + 2;
constexpr int AccountRole = Qt::UserRole + 3;

QString titel(SelectionKind art)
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
    : QDialog(owner), ui_(std::make_unique<Ui::frmAuswahl>()), model_(new QStandardItemModel(this)),
      filter_(new QSortFilterProxyModel(this))
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(titel(art));
    if (art == SelectionKind::Account)
        ui_->txtFilter->setPlaceholderText(QStringLiteral("Nummer oder Bezeichnung"));
    QStringList koepfe;
    for (const std::string& header : selectionHeadings(art))
        koepfe << QString::fromStdString(header);
    model_->setHorizontalHeaderLabels(koepfe);
    for (const SelectionRow& zeile : lines) {
        QList<QStandardItem*> zellen;
        for (const std::string& spalte : zeile.spalten)
            zellen << new QStandardItem(QString::fromStdString(spalte));
        zellen.front()->setData(zeile.schluessel.objNr, ObjRole);
        zellen.front()->setData(zeile.schluessel.beNr, UnitRole);
        zellen.front()->setData(zeile.schluessel.ktoNr, AccountRole);
        model_->appendRow(zellen);
    }
    filter_->setSourceModel(model_);
    filter_->setFilterKeyColumn(-1);
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    ui_->lstAuswahl->setModel(filter_);
    ui_->lstAuswahl->resizeColumnsToContents();
    ui_->txtFilter->installEventFilter(this);
    connect(ui_->txtFilter, &QLineEdit::textChanged, this, [this](const QString& text) { filter(text); });
    connect(ui_->lstAuswahl, &QAbstractItemView::doubleClicked, this, [this] { commit(); });
    connect(ui_->cmdOK, &QPushButton::clicked, this, [this] { commit(); });
    connect(ui_->cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    filter({});
}

SelectionWindow::~SelectionWindow() = default;

void SelectionWindow::filter(const QString& text)
{
    filter_->setFilterFixedString(text.trimmed());
    chooseLine(0);
    const int anzahl = filter_->rowCount();
    ui_->lblAnzahl->setText(anzahl == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(anzahl));
    ui_->cmdOK->setEnabled(anzahl > 0);
}

void SelectionWindow::chooseLine(int zeile)
{
    if (zeile < 0 || zeile >= filter_->rowCount())
        return;
    const QModelIndex index = filter_->index(zeile, 0);
    ui_->lstAuswahl->setCurrentIndex(index);
    ui_->lstAuswahl->scrollTo(index);
}

bool SelectionWindow::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == ui_->txtFilter && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        const int zeile = ui_->lstAuswahl->currentIndex().row();
        if (taste == Qt::Key_Down || taste == Qt::Key_Up) {
            chooseLine(zeile + (taste == Qt::Key_Down ? 1 : -1));
            return true;
        }
    }
    return QDialog::eventFilter(objekt, event);
}

void SelectionWindow::commit()
{
    const QModelIndex index = ui_->lstAuswahl->currentIndex();
    if (!index.isValid())
        return;
    const QModelIndex erste = filter_->index(index.row(), 0);
    selection_.objNr = erste.data(ObjRole).toInt();
    selection_.beNr = static_cast<std::int16_t>(erste.data(UnitRole).toInt());
    selection_.ktoNr = erste.data(AccountRole).toInt();
    accept();
}

} // namespace zelsap
