#pragma once
// Where the Qt print surface sends its pages: a PDF file, or a printer.
// Positions are millimetres from the top-left corner of the printable area.
#include <QFont>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPdfWriter;
class QPrinter;

namespace zelsap {

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual std::string deviceName() const = 0;
    // A document starts with its first output.
    virtual void begin() = 0;
    virtual void text(const QFont& font, QPointF topLeftMm, const QString& text) = 0;
    virtual void line(double x1Mm, double x2Mm, double yMm) = 0;
    virtual void newPage() = 0;
    // The finished document goes to its destination.
    virtual void finish() = 0;
    // Nothing of the document is kept or sent.
    virtual void discard() = 0;
};

// Resolution of every device the protocol is laid out on: fine enough that
// widths do not grow with rounded pixel sizes.
inline constexpr int DeviceDpi = 1200;
// The printable area starts this far from the top and left paper edges.
inline constexpr double PaperMarginMm = 6.0;

// Writes the PDF to a scratch file beside the target and puts it in place
// only when the document is finished: a discarded document leaves nothing,
// and an earlier file of that name stays as it was.
std::unique_ptr<PageSink> makePdfSink(std::string path);

// Keeps the pages and prints them on finish, so that a discarded document
// never reaches the printer. `openPrinter` makes the printer to print on.
std::unique_ptr<PageSink> makePrinterSink(std::string deviceName,
                                          std::function<std::unique_ptr<QPrinter>()> openPrinter);

// A printer of the system by name, A4 upright, set up like the PDF; error
// 482 when it is not a real printer (Qt falls back to PDF output then).
std::unique_ptr<QPrinter> openSystemPrinter(const std::string& name);

// Page size, orientation, margins and resolution shared by PDF and printer.
void setUpProtocolPage(QPdfWriter& writer);
void setUpProtocolPage(QPrinter& printer);

} // namespace zelsap
