// The protocol on a printer of the print system: drawn into a scratch PDF,
// sent as one job when the document ends.
#include "qt/print/page_sink.h"

#include "protocol/page_frame.h"
#include "protocol/printable_area.h"
#include "qt/print/pdf_pages.h"

#include <string_view>

namespace zelsap {

namespace {

// Whether `utf8` puts ink on the paper: anything but white space.
bool hasInk(std::string_view utf8)
{
    for (const char c : utf8)
        if (c > ' ' && c < '\x7f')
            return true;
    return !QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed().isEmpty();
}

class PrinterSink : public PageSink {
public:
    PrinterSink(PrinterQueue queue, PrinterWarning warn) : queue_(std::move(queue)), warn_(std::move(warn)) {}

    std::string deviceName() const override { return queue_.name; }

    void begin() override
    {
        ink_ = InkArea();
        job_.reset();
        pages_.begin({});
    }

    bool needsTextSize() const override { return true; }
    void text(const QFont& font, const QRectF& boxMm, std::string_view text) override
    {
        pages_.text(font, boxMm.topLeft(), text);
        if (hasInk(text))
            addInk(boxMm.left(), boxMm.top(), boxMm.right(), boxMm.bottom());
    }

    void line(double x1Mm, double x2Mm, double yMm) override
    {
        pages_.line(x1Mm, x2Mm, yMm);
        addInk(x1Mm, yMm - RuleWidthMm / 2, x2Mm, yMm + RuleWidthMm / 2);
    }

    void newPage() override { pages_.newPage(); }

    void finish() override
    {
        const std::string spooled = pages_.finish();
        // The spooled file goes however the job ends.
        struct Remove {
            PdfPages& pages;
            ~Remove() { pages.discard(); }
        } remove{pages_};

        if (const auto margins = cups::unprintableMargins(queue_.name)) {
            warn(unprintableMarginWarning(queue_.name, ink_, *margins));
        }
        job_ = cups::submitPdf(queue_.name, spooled, ProtocolTitle);
        warn(job_->heldWarning());
    }

    void discard() override { pages_.discard(); }
    std::optional<PrintJob> job() const override { return job_; }

private:
    void warn(const std::string& text) const
    {
        if (!text.empty() && warn_)
            warn_(text);
    }

    // Positions come relative to the printable area; the ink is kept
    // relative to the paper.
    void addInk(double left, double top, double right, double bottom)
    {
        ink_.add(left + PaperMarginMm, top + PaperMarginMm, right + PaperMarginMm, bottom + PaperMarginMm);
    }

    PrinterQueue queue_;
    PrinterWarning warn_;
    PdfPages pages_;
    InkArea ink_;
    std::optional<PrintJob> job_;
};

} // namespace

std::unique_ptr<PageSink> makePrinterSink(PrinterQueue queue, PrinterWarning warn)
{
    return std::make_unique<PrinterSink>(std::move(queue), std::move(warn));
}

} // namespace zelsap
