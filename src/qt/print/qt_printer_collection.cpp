/*
 * Lists the print system's queues once, at construction, and opens a print surface on the current
 * queue or on a PDF file.
 */
#include "qt/print/qt_printer_collection.h"

#include "values/runtime_error.h"
#include "qt/print/cups_print_system.h"

namespace zelsap {

QtPrinterCollection::QtPrinterCollection()
{
    try {
        for (const PrinterQueue& queue : cups::queues()) {
            names_.push_back(queue.name);
            if (queue.isDefault)
                current_ = queue.name;
        }
    } catch (const RuntimeError&) {
        // No print system: no printers.
    }
}

std::string QtPrinterCollection::deviceName(int position) const
{
    // Positions are zero-based; any position outside 0..count()-1 raises SubscriptOutOfRange.
    if (position < 0 || position >= count())
        throw RuntimeError(vb_error::SubscriptOutOfRange, "Index außerhalb des gültigen Bereichs");
    return names_[static_cast<std::size_t>(position)];
}

void QtPrinterCollection::setCurrent(int position)
{
    current_ = deviceName(position);
}

std::unique_ptr<QtPrintSurface> QtPrinterCollection::openSurface(const std::string& pdfPath,
                                                                 PrinterWarning warn) const
{
    if (current_.empty())
        return QtPrintSurface::pdf(pdfPath);
    return QtPrintSurface::printer(current_, std::move(warn));
}

} // namespace zelsap
