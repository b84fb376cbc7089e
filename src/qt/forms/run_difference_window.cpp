/*
 * Builds the difference window from a LastRunComparison: a summary line, a sortable table of the
 * differing lines, a totals line and buttons to print, save as PDF or close. Each table row keeps
 * its index into comparison_.difference.lines, so shownLines returns the lines in whatever order
 * the clerk sorted them. print and saveAsPdf pass that order to PrintDifferenceList through a
 * QtPrintSurface that output obtains. A RuntimeError from the print system or the surface ends in
 * a message rather than leaving the window.
 */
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
    // The raw Currency value goes into Qt::UserRole so that sorting compares numbers: an amount of
    // 9 sorts before 10, which as text would come after it.
    AmountCell(const std::string& text, Currency value) : QTableWidgetItem(QString::fromStdString(text))
    {
        setData(Qt::UserRole, QVariant::fromValue<qlonglong>(value.raw()));
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // Each cell of an amount column is an AmountCell, so within a column this always compares
        // two stored values.
        return data(Qt::UserRole).toLongLong() < other.data(Qt::UserRole).toLongLong();
    }
};

QPushButton* button(QDialogButtonBox* bar, const char* text, const char* name, QDialogButtonBox::ButtonRole role)
{
    QPushButton* k = bar->addButton(QString::fromUtf8(text), role);
    k->setObjectName(name);
    return k;
}

} // namespace

RunDifferenceWindow::RunDifferenceWindow(LastRunComparison comparison, std::string printer,
                                           std::string pdfProposal, QWidget* owner)
    : QDialog(owner), comparison_(std::move(comparison)), printer_(std::move(printer)),
      pdfProposal_(std::move(pdfProposal)), table_(new QTableWidget(this))
{
    setObjectName("frmLaufDifferenz");
    setWindowTitle(QString::fromUtf8(Title));
    auto* layout = new QVBoxLayout(this);
    auto* line = new QLabel(QString::fromStdString(comparisonSummary(comparison_)), this);
    line->setObjectName("lblVergleich");
    layout->addWidget(line);

    table_->setObjectName("tblDifferenz");
    fillTable();
    layout->addWidget(table_);

    auto* total = new QLabel(this);
    total->setObjectName("lblGesamt");
    const std::vector<std::string> totals = differenceTotalCells(comparison_.difference);
    // The totals are read at the same positions as a line's cells: the label first, then the old,
    // new and difference amounts from the fourth cell on.
    total->setText(QString::fromStdString(totals[0] + ":  alt " + totals[3] + ",  neu " + totals[4]
                                           + ",  Differenz " + totals[5]));
    layout->addWidget(total);

    auto* bar = new QDialogButtonBox(this);
    QPushButton* printButton = button(bar, "Drucken …", "cmdDrucken", QDialogButtonBox::ActionRole);
    // Without a printer from the form the button is off, and PDF is the only output.
    printButton->setEnabled(!printer_.empty());
    printButton->setToolTip(printer_.empty() ? QStringLiteral("Kein Drucker eingerichtet")
                                       : QString::fromStdString("Drucker wählen, vorgeschlagen: " + printer_));
    QPushButton* pdf = button(bar, "Als PDF speichern …", "cmdPdf", QDialogButtonBox::ActionRole);
    QPushButton* close = button(bar, "Schließen", "cmdSchliessen", QDialogButtonBox::RejectRole);
    // Close is the default button, so Return closes the window instead of starting a print.
    close->setDefault(true);
    connect(printButton, &QPushButton::clicked, this, [this] { choosePrinter(); });
    connect(pdf, &QPushButton::clicked, this, [this] { choosePdf(); });
    // Only the reject role goes through the bar; the two action buttons have their own handlers
    // above.
    connect(bar, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(bar);
    resize(640, 420);
}

void RunDifferenceWindow::fillTable()
{
    const std::vector<std::string> columns = differenceColumns();
    table_->setColumnCount(static_cast<int>(columns.size()));
    QStringList title;
    for (const std::string& t : columns)
        title << QString::fromStdString(t);
    table_->setHorizontalHeaderLabels(title);
    const std::vector<DifferenceRow>& lines = comparison_.difference.lines;
    table_->setRowCount(static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DifferenceRow& z = lines[i];
        const std::vector<std::string> cells = differenceCells(z);
        // Indexed by k minus AmountColumns: cell 3 gets the old amount, cell 4 the new one, cell 5
        // their difference.
        const Currency values[] = {z.alt, z.fresh, z.difference()};
        for (std::size_t k = 0; k < cells.size(); ++k) {
            auto* cell = k < AmountColumns ? new QTableWidgetItem(QString::fromStdString(cells[k]))
                                            : new AmountCell(cells[k], values[k - AmountColumns]);
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Items move with their row when the table sorts, so this original index on the first
            // cell lets shownLines map sorted rows back to comparison_ lines.
            if (k == 0)
                cell->setData(Qt::UserRole + 1, static_cast<qulonglong>(i));
            table_->setItem(static_cast<int>(i), static_cast<int>(k), cell);
        }
    }
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSortingEnabled(true);
    // The window opens sorted ascending by the second column.
    table_->sortByColumn(1, Qt::AscendingOrder);
}

std::vector<DifferenceRow> RunDifferenceWindow::shownLines() const
{
    std::vector<DifferenceRow> lines;
    for (int r = 0; r < table_->rowCount(); ++r) {
        // Row r of the current sort order maps to its original line through the index fillTable
        // stored on its first cell.
        const auto i = table_->item(r, 0)->data(Qt::UserRole + 1).toULongLong();
        lines.push_back(comparison_.difference.lines.at(static_cast<std::size_t>(i)));
    }
    return lines;
}

void RunDifferenceWindow::report(const std::string& text, MsgIcon icon)
{
    messages_->show(text, MsgButtons::OK, icon, Title);
}

bool RunDifferenceWindow::output(const std::function<std::unique_ptr<QtPrintSurface>()>& target)
{
    try {
        std::unique_ptr<QtPrintSurface> surface = target();
        // The lines go out in the shown order; the whole difference is passed along for the
        // totals.
        PrintDifferenceList(*surface, Title, comparisonSummary(comparison_), shownLines(), comparison_.difference);
        // A failed document is turned into a RuntimeError with number 482, which the catch below
        // reports like any other.
        if (surface->documentFailed())
            throw RuntimeError(482, "Die Liste konnte nicht ausgegeben werden: " + surface->deviceName());
        // As the export says where its protocol went.
        if (const auto job = surface->printJob()) {
            std::string text = "Die Liste ging an: " + job->description() + ".";
            if (const std::string warning = job->heldWarning(); !warning.empty())
                text += "\n\nWarnung: " + warning;
            // A job held in the print queue gets the warning icon; a job that went through gets
            // the information icon.
            report(text, job->held ? MsgIcon::Exclamation : MsgIcon::Information);
        }
    } catch (const RuntimeError& e) {
        report("Fehler " + std::to_string(e.number()) + ": " + e.description(), MsgIcon::Critical);
        return false;
    }
    return true;
}

void RunDifferenceWindow::choosePrinter()
{
    std::vector<PrinterQueue> queues;
    try {
        queues = cups::queues();
    } catch (const RuntimeError& e) {
        report("Fehler " + std::to_string(e.number()) + ": " + e.description(), MsgIcon::Critical);
        return;
    }
    if (queues.empty()) {
        report("Es ist kein Drucker eingerichtet. Die Liste lässt sich als PDF-Datei speichern.", MsgIcon::Exclamation);
        return;
    }
    QStringList names;
    int proposal = 0;
    for (const PrinterQueue& w : queues) {
        // The form's printer is proposed, or the system default when the form has none. The loop
        // does not stop at a match, so the last match wins, and with no match the first queue is
        // proposed. Example: printer "B" with queues A, B, C gives proposal 1.
        if (w.name == printer_ || (printer_.empty() && w.isDefault))
            proposal = static_cast<int>(names.size());
        names << QString::fromStdString(w.name);
    }
    QInputDialog choice(this);
    choice.setObjectName("dlgDrucker");
    choice.setWindowTitle(QStringLiteral("Drucken"));
    choice.setLabelText(QStringLiteral("Die Liste drucken auf:"));
    choice.setComboBoxItems(names);
    choice.setComboBoxEditable(false);
    // names is not empty here, so proposal always indexes a real entry.
    choice.setTextValue(names[proposal]);
    choice.setOkButtonText(QStringLiteral("Drucken"));
    if (choice.exec() != QDialog::Accepted)
        return;
    // The chosen queue is used for this print only; printer_ keeps the form's printer for the next
    // proposal.
    print(choice.textValue().toStdString());
}

bool RunDifferenceWindow::print(const std::string& printer)
{
    // The lambda captures by reference, which holds because output calls it before this call
    // returns.
    return output([&printer] { return QtPrintSurface::printer(printer); });
}

bool RunDifferenceWindow::saveAsPdf(const std::string& path)
{
    return output([&path] { return QtPrintSurface::pdf(path); });
}

void RunDifferenceWindow::choosePdf()
{
    const QString path = saveFileName(this, QStringLiteral("Unterschiede als PDF speichern"),
                                      QString::fromStdString(pdfProposal_), QStringLiteral("PDF-Dateien (*.pdf)"));
    // Nothing is saved when the dialog returns no path.
    if (!path.isEmpty())
        saveAsPdf(path.toStdString());
}

} // namespace zelsap
