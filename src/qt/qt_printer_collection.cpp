/*
 * Lists the system's printers by name once, at construction, and keeps one name as current,
 * starting with the system default. openSurface prints to the current printer, or writes a PDF to
 * the given path when no printer is current.
 */
#include "qt/qt_printer_collection.h"

#include "common/runtime_error.h"

#include <QPrinterInfo>

namespace zelsap {

QtPrinterCollection::QtPrinterCollection()
{
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        names_.push_back(info.printerName().toStdString());
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    // With no default printer, current_ stays empty, and openSurface takes that to mean PDF
    // output.
    if (!standard.isNull())
        current_ = standard.printerName().toStdString();
}

std::string QtPrinterCollection::deviceName(int position) const
{
    // A position past the end raises SubscriptOutOfRange; for example, position 3 fails when three
    // printers are listed.
    if (position < 0 || position >= count())
        throw RuntimeError(vb_error::SubscriptOutOfRange, "Index außerhalb des gültigen Bereichs");
    return names_[static_cast<std::size_t>(position)];
}

void QtPrinterCollection::setCurrent(int position)
{
    current_ = deviceName(position);
}

std::unique_ptr<QtPrintSurface> QtPrinterCollection::openSurface(const std::string& pdfPath) const
{
    if (current_.empty())
        return QtPrintSurface::pdf(pdfPath);
    return QtPrintSurface::printer(current_);
}

} // namespace zelsap
