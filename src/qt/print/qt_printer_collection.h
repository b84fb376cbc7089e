#pragma once
// The installed printers as the print system lists them, with its default
// printer current. Without a print system the list is empty and the
// protocol goes to a PDF file.
#include "protocol/printer_selection.h"
#include "qt/print/qt_print_surface.h"

#include <memory>
#include <string>
#include <vector>

namespace zelsap {

class QtPrinterCollection : public PrinterCollection {
public:
    // Reads the printer list; the system's default printer is current (the
    // preselection of the window's printer list).
    QtPrinterCollection();

    int count() const override { return static_cast<int>(names_.size()); }
    std::string deviceName(int position) const override;
    std::string currentDeviceName() const override { return current_; }
    void setCurrent(int position) override;

    // A surface on the current printer, or on the PDF file `pdfPath` when
    // no printer is current.
    std::unique_ptr<QtPrintSurface> openSurface(const std::string& pdfPath, PrinterWarning warn = {}) const;

private:
    std::vector<std::string> names_;
    std::string current_;
};

} // namespace zelsap
