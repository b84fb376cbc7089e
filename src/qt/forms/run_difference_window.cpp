#include "qt/forms/run_difference_window.h"

#include "values/runtime_error.h"
#include "protocol/difference_list.h"
#include "qt/client_file_dialog.h"
#include "qt/print/cups_print_system.h"
#include "qt/print/qt_print_surface.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace zelsap {
namespace {

constexpr const char* Title = "Unterschiede zum letzten Lauf";
constexpr int AmountColumns = 3; // the columns from the fourth on are amounts

// An amount cell sorts by its value, not by its text.
class AmountCell : public QTableWidgetItem {
public:
    AmountCell(const std::string& text, Currency wert) : QTableWidgetItem(QString::fromStdString(text))
    {
        setData(Qt::UserRole, QVariant::fromValue<qlonglong>(wert.raw()));
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        return data(Qt::UserRole).toLongLong() < other.data(Qt::UserRole).toLongLong();
    }
};

QPushButton* knopf(QDialogButtonBox* leiste, const char* text, const char* name, QDialogButtonBox::ButtonRole rolle)
{
    QPushButton* k = leiste->addButton(QString::fromUtf8(text), rolle);
    k->setObjectName(name);
    return k;
}

} // namespace

RunDifferenceWindow::RunDifferenceWindow(LastRunComparison vergleich, std::string drucker,
                                           std::string pdfVorschlag, QWidget* owner)
    : QDialog(owner), comparison_(std::move(vergleich)), printer_(std::move(drucker)),
      pdfProposal_(std::move(pdfVorschlag)), table_(new QTableWidget(this))
{
    setObjectName("frmLaufDifferenz");
    setWindowTitle(QString::fromUtf8(Title));
    auto* layout = new QVBoxLayout(this);
    auto* zeile = new QLabel(QString::fromStdString(comparisonSummary(comparison_)), this);
    zeile->setObjectName("lblVergleich");
    layout->addWidget(zeile);

    table_->setObjectName("tblDifferenz");
    fillTable();
    layout->addWidget(table_);

    auto* gesamt = new QLabel(this);
    gesamt->setObjectName("lblGesamt");
    const std::vector<std::string> summen = differenceTotalCells(comparison_.differenz);
    gesamt->setText(QString::fromStdString(summen[0] + ":  alt " + summen[3] + ",  neu " + summen[4]
                                           + ",  Differenz " + summen[5]));
    layout->addWidget(gesamt);

    auto* leiste = new QDialogButtonBox(this);
    QPushButton* druck = knopf(leiste, "Drucken …", "cmdDrucken", QDialogButtonBox::ActionRole);
    druck->setEnabled(!printer_.empty());
    druck->setToolTip(printer_.empty() ? QStringLiteral("Kein Drucker eingerichtet")
                                       : QString::fromStdString("Drucker wählen, vorgeschlagen: " + printer_));
    QPushButton* pdf = knopf(leiste, "Als PDF speichern …", "cmdPdf", QDialogButtonBox::ActionRole);
    QPushButton* close = knopf(leiste, "Schließen", "cmdSchliessen", QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(druck, &QPushButton::clicked, this, [this] { choosePrinter(); });
    connect(pdf, &QPushButton::clicked, this, [this] { choosePdf(); });
    connect(leiste, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(leiste);
    resize(640, 420);
}

void RunDifferenceWindow::fillTable()
{
    const std::vector<std::string> spalten = differenceColumns();
    table_->setColumnCount(static_cast<int>(spalten.size()));
    QStringList titel;
    for (const std::string& t : spalten)
        titel << QString::fromStdString(t);
    table_->setHorizontalHeaderLabels(titel);
    const std::vector<DifferenceRow>& lines = comparison_.differenz.lines;
    table_->setRowCount(static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DifferenceRow& z = lines[i];
        const std::vector<std::string> zellen = differenceCells(z);
        const Currency werte[] = {z.alt, z.neu, z.differenz()};
        for (std::size_t k = 0; k < zellen.size(); ++k) {
            auto* zelle = k < AmountColumns ? new QTableWidgetItem(QString::fromStdString(zellen[k]))
                                            : new AmountCell(zellen[k], werte[k - AmountColumns]);
            zelle->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (k == 0)
                zelle->setData(Qt::UserRole + 1, static_cast<qulonglong>(i));
            table_->setItem(static_cast<int>(i), static_cast<int>(k), zelle);
        }
    }
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSortingEnabled(true);
    table_->sortByColumn(1, Qt::AscendingOrder);
}

std::vector<DifferenceRow> RunDifferenceWindow::shownLines() const
{
    std::vector<DifferenceRow> lines;
    for (int r = 0; r < table_->rowCount(); ++r) {
        const auto i = table_->item(r, 0)->data(Qt::UserRole + 1).toULongLong();
        lines.push_back(comparison_.differenz.lines.at(static_cast<std::size_t>(i)));
    }
    return lines;
}

void RunDifferenceWindow::report(const std::string& text, MsgIcon icon)
{
    messages_->show(text, MsgButtons::OK, icon, Title);
}

bool RunDifferenceWindow::output(const std::function<std::unique_ptr<QtPrintSurface>()>& ziel)
{
    try {
        std::unique_ptr<QtPrintSurface> surface = ziel();
        PrintDifferenceList(*surface, Title, comparisonSummary(comparison_), shownLines(), comparison_.differenz);
        if (surface->documentFailed())
            throw RuntimeError(482, "Die Liste konnte nicht ausgegeben werden: " + surface->deviceName());
        // As the export says where its protocol went.
        if (const auto auftrag = surface->printJob()) {
            std::string text = "Die Liste ging an: " + auftrag->description() + ".";
            if (const std::string warnung = auftrag->heldWarning(); !warnung.empty())
                text += "\n\nWarnung: " + warnung;
            report(text, auftrag->held ? MsgIcon::Exclamation : MsgIcon::Information);
        }
    } catch (const RuntimeError& e) {
        report("Fehler " + std::to_string(e.number()) + ": " + e.description(), MsgIcon::Critical);
        return false;
    }
    return true;
}

void RunDifferenceWindow::choosePrinter()
{
    std::vector<PrinterQueue> warteschlangen;
    try {
        warteschlangen = cups::queues();
    } catch (const RuntimeError& e) {
        report("Fehler " + std::to_string(e.number()) + ": " + e.description(), MsgIcon::Critical);
        return;
    }
    if (warteschlangen.empty()) {
        report("Es ist kein Drucker eingerichtet. Die Liste lässt sich als PDF-Datei speichern.", MsgIcon::Exclamation);
        return;
    }
    QStringList namen;
    int vorschlag = 0;
    for (const PrinterQueue& w : warteschlangen) {
        if (w.name == printer_ || (printer_.empty() && w.isDefault))
            vorschlag = static_cast<int>(namen.size());
        namen << QString::fromStdString(w.name);
    }
    QInputDialog choice(this);
    choice.setObjectName("dlgDrucker");
    choice.setWindowTitle(QStringLiteral("Drucken"));
    choice.setLabelText(QStringLiteral("Die Liste drucken auf:"));
    choice.setComboBoxItems(namen);
    choice.setComboBoxEditable(false);
    choice.setTextValue(namen[vorschlag]);
    choice.setOkButtonText(QStringLiteral("Drucken"));
    if (choice.exec() != QDialog::Accepted)
        return;
    print(choice.textValue().toStdString());
}

bool RunDifferenceWindow::print(const std::string& drucker)
{
    return output([&drucker] { return QtPrintSurface::printer(drucker); });
}

bool RunDifferenceWindow::saveAsPdf(const std::string& pfad)
{
    return output([&pfad] { return QtPrintSurface::pdf(pfad); });
}

void RunDifferenceWindow::choosePdf()
{
    const QString pfad = saveFileName(this, QStringLiteral("Unterschiede als PDF speichern"),
                                      QString::fromStdString(pdfProposal_), QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!pfad.isEmpty())
        saveAsPdf(pfad.toStdString());
}

} // namespace zelsap
