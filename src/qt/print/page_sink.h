#pragma once
// Where the Qt print surface sends its pages: a PDF file, or a printer of
// the print system. Positions are millimetres from the top-left corner of
// the printable area.
#include "files/byte_sink.h"
#include "files/output_pair.h"
#include "qt/print/cups_print_system.h"
#include "qt/print/pdf_pages.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPdfWriter;

namespace zelsap {

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual std::string deviceName() const = 0;
    // The file the document is written to; empty for a printer.
    virtual std::string outputFile() const { return {}; }
    // A document starts with its first output.
    virtual void begin() = 0;
    // `boxMm`: where the text goes (its top-left corner) and, for a sink
    // that needs it, the room it takes (its width and the font's line height).
    // `text` is UTF-8.
    virtual bool needsTextSize() const { return false; }
    virtual void text(const QFont& font, const QRectF& boxMm, std::string_view text) = 0;
    virtual void line(double x1Mm, double x2Mm, double yMm) = 0;
    virtual void newPage() = 0;
    // The finished document goes to its destination.
    virtual void finish() = 0;
    // Nothing of the document is kept or sent.
    virtual void discard() = 0;
    // The print job the last finished document became, if it went to a printer.
    virtual std::optional<PrintJob> job() const { return std::nullopt; }
};

// Resolution of every device the protocol is laid out on: fine enough that
// widths do not grow with rounded pixel sizes.
inline constexpr int DeviceDpi = 1200;
// The printable area starts this far from the top and left paper edges.
inline constexpr double PaperMarginMm = 6.0;

// Writes the PDF to a scratch file beside the target and puts it in place
// only when the document is finished: a discarded document leaves nothing,
// and an earlier file of that name stays as it was. With `pair`, the
// finished document waits there for the run's SAP file instead, to go in
// place with it. `wrapper` goes in front of the file's writes (a test
// seam); a failed write stops the run.
std::unique_ptr<PageSink> makePdfSink(std::string path, ByteSinkWrapper wrapper = {}, OutputPair* pair = nullptr,
                                      PdfPages::Texts texts = PdfPages::Texts::JoinedPerLine);

// The one way a protocol device fails: the document cannot reach it (a
// write failed, the job was refused). Throws the error that stops the run
// as failed (RuntimeError::stopsRun): the run discards the document, keeps
// the earlier SAP file and reports this once. An error of any other kind
// that a sink's finish() throws is taken the same way (QtPrintSurface).
[[noreturn]] void protocolDeviceFailed(std::int32_t number, const std::string& device, const std::string& reason);

// Warnings a printer gives before and after it takes a document (margins
// it cannot print on, a held job).
using PrinterWarning = std::function<void(const std::string&)>;

// Spools the pages to a scratch PDF in the temporary folder while they are
// drawn (memory stays flat however long the protocol) and sends it to the
// queue as one job on finish, placed on the paper exactly as the PDF file
// would be; a discarded document never reaches the printer. Before sending
// it warns when the queue cannot print where the document has ink.
std::unique_ptr<PageSink> makePrinterSink(PrinterQueue queue, PrinterWarning warn);

// Page size, orientation, margins and resolution of every protocol page.
void setUpProtocolPage(QPdfWriter& writer);

} // namespace zelsap
