/*
 * Supplies the PDF implementation of PageSink and the page setup for the PDF writer. PdfSink
 * passes begin, text, line and newPage straight on to a PdfPages, which draws into a scratch file;
 * finish() renames that file onto the target path, and discard() drops it.
 */
#include "qt/page_sink.h"

#include "common/runtime_error.h"
#include "qt/pdf_pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <filesystem>

namespace zelsap {

namespace {

constexpr std::int32_t PathFileAccessError = 75;
const char* const DocumentTitle = "Protokoll zum SAP-Export";

QPageLayout protocolLayout()
{
    // A4 upright with PaperMarginMm on all four sides, in millimetres.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(PaperMarginMm, PaperMarginMm, PaperMarginMm, PaperMarginMm),
                       QPageLayout::Millimeter);
}

class PdfSink : public PageSink {
public:
    explicit PdfSink(std::string path) : path_(std::move(path)) {}

    std::string deviceName() const override { return path_; }
    void begin() override { pages_.begin(path_); }
    void text(const QFont& font, const QRectF& boxMm, const QString& text) override
    {
        pages_.text(font, boxMm.topLeft(), text);
    }
    void line(double x1Mm, double x2Mm, double yMm) override { pages_.line(x1Mm, x2Mm, yMm); }
    void newPage() override { pages_.newPage(); }

    void finish() override
    {
        const std::string scratch = pages_.finish();
        std::error_code error;
        // The rename replaces an existing target in one step; when it fails, the scratch file is
        // removed and the error names the target, not the scratch file.
        std::filesystem::rename(scratch, path_, error);
        if (error) {
            std::filesystem::remove(scratch, error);
            throw RuntimeError(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path_);
        }
    }

    void discard() override { pages_.discard(); }

private:
    std::string path_;
    PdfPages pages_;
};

} // namespace

std::unique_ptr<PageSink> makePdfSink(std::string path)
{
    return std::make_unique<PdfSink>(std::move(path));
}

void setUpProtocolPage(QPdfWriter& writer)
{
    // At DeviceDpi = 1200 one millimetre is about 47.24 device units, the factor PdfPages uses for
    // every position.
    writer.setResolution(DeviceDpi);
    writer.setPageLayout(protocolLayout());
    writer.setTitle(DocumentTitle);
}

} // namespace zelsap
