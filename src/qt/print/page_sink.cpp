/*
 * Builds the PDF sink, which passes each page call straight on to a PdfPages object and ends the
 * document either in a shared output pair or alone. It also holds the page setup every protocol
 * page uses and the single error a protocol device raises when it fails.
 */
#include "qt/print/page_sink.h"

#include "values/runtime_error.h"
#include "protocol/page_frame.h"
#include "qt/print/pdf_pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>


namespace zelsap {

namespace {

QPageLayout protocolLayout()
{
    // A4 portrait with PaperMarginMm on all four sides, so the sinks' millimetre positions start
    // inside these margins.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(PaperMarginMm, PaperMarginMm, PaperMarginMm, PaperMarginMm),
                       QPageLayout::Millimeter);
}

class PdfSink : public PageSink {
public:
    // `pair` is not owned and must still exist when finish() runs.
    PdfSink(std::string path, ByteSinkWrapper wrapper, OutputPair* pair, PdfPages::Texts texts)
        : path_(std::move(path)), wrapper_(std::move(wrapper)), pair_(pair), pages_(texts) {}

    std::string deviceName() const override { return path_; }
    std::string outputFile() const override { return path_; }
    void begin() override { pages_.begin(path_, wrapper_); }
    // Only the box's top-left corner is used; needsTextSize() stays false, so callers may give an
    // empty width and height.
    void text(const QFont& font, const QRectF& boxMm, std::string_view text) override
    {
        pages_.text(font, boxMm.topLeft(), text);
    }
    void line(double x1Mm, double x2Mm, double yMm) override { pages_.line(x1Mm, x2Mm, yMm); }
    void newPage() override { pages_.newPage(); }

    // With a pair, the finished file waits there for the SAP file; without one, it is committed
    // through a pair of its own.
    void finish() override
    {
        if (pair_)
            pages_.handOver(*pair_);
        else
            pages_.commit();
    }

    void discard() override { pages_.discard(); }

private:
    std::string path_;
    ByteSinkWrapper wrapper_;
    OutputPair* pair_;
    PdfPages pages_;
};

} // namespace

std::unique_ptr<PageSink> makePdfSink(std::string path, ByteSinkWrapper wrapper, OutputPair* pair,
                                      PdfPages::Texts texts)
{
    return std::make_unique<PdfSink>(std::move(path), std::move(wrapper), pair, texts);
}

void protocolDeviceFailed(std::int32_t number, const std::string& device, const std::string& reason)
{
    // Thrown on every call, marked to stop the run.
    throw RuntimeError(number, "Das Protokoll konnte nicht ausgegeben werden: " + device + " (" + reason + ")")
        .markStopsRun();
}

void setUpProtocolPage(QPdfWriter& writer)
{
    // 1,200 dpi gives PdfPages 1200 / 25.4 ≈ 47.24 device units per millimetre, so a 6 mm margin
    // is about 283.5 units.
    writer.setResolution(DeviceDpi);
    writer.setPageLayout(protocolLayout());
    writer.setTitle(ProtocolTitle);
}

} // namespace zelsap
