#pragma once
// The difference of a run to the last finished run of its SAP file, line
// by line as "zelsap diff" lists it (personnel number, wage code, old, new,
// difference), sortable by every column, printed or kept as a PDF file
// through the protocol's print surface in the order shown.
#include "payroll/run_comparison.h"
#include "qt/qt_message_box.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QTableWidget;

namespace zelsap {

class QtPrintSurface;

class RunDifferenceWindow : public QDialog {
public:
    // `printer`: the printer "Drucken" prints on (empty: none, the button is
    // off); `pdfProposal`: the file the save dialog proposes.
    RunDifferenceWindow(LastRunComparison comparison, std::string printer, std::string pdfProposal,
                         QWidget* owner = nullptr);

    // The lines in the order the table shows them now.
    std::vector<DifferenceRow> shownLines() const;
    // "Drucken": the printers of the print system to choose from, the one
    // of the form first, then the list on the one chosen.
    void choosePrinter();
    // The list on the printer `printer`, or into the PDF file `path`. A
    // failure is shown in a message, and so is the printer and job number
    // the list became. True when the document was handed on.
    bool print(const std::string& printer);
    bool saveAsPdf(const std::string& path);
    // Where the messages go; tests put their own here.
    void setMessages(MessageBoxPort& messages) { messages_ = &messages; }

private:
    void fillTable();
    void choosePdf();
    bool output(const std::function<std::unique_ptr<QtPrintSurface>()>& target);
    void report(const std::string& text, MsgIcon icon);

    LastRunComparison comparison_;
    std::string printer_;
    std::string pdfProposal_;
    QTableWidget* table_;
    QtMessageBox ownMessages_;
    MessageBoxPort* messages_ = &ownMessages_;
};

} // namespace zelsap
