/*
 * Turns the print surface's measuring and drawing calls into calls on a PageSink. Fonts are
 * resolved once per name, size, bold and underline, and measured on a PDF writer that is never
 * painted on, with text widths cached per font. The first draw call opens the sink's document;
 * endDoc finishes it, and killDoc or the destructor discards it. open_ and failed_ record where
 * the last document stands.
 */
#include "qt/print/qt_print_surface.h"

#include "values/runtime_error.h"

#include "qt/print/drawing_thread.h"
#include "qt/print/qt_font_list.h"

#include <QBuffer>
#include <QPdfWriter>

namespace zelsap {

namespace {
constexpr double MmPerInch = 25.4;
}

QtPrintSurface::QtPrintSurface(std::unique_ptr<PageSink> sink)
    : sink_(std::move(sink)), measureBuffer_(std::make_unique<QBuffer>()),
      measureDevice_(std::make_unique<QPdfWriter>(measureBuffer_.get()))
{
    setUpProtocolPage(*measureDevice_);
}

QtPrintSurface::~QtPrintSurface()
{
    // Only a document still open is discarded; one already finished or killed is left alone.
    if (open_)
        sink_->discard();
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::pdf(const std::string& path, ByteSinkWrapper wrapper, Drawing drawing)
{
    return on(makePdfSink(path, std::move(wrapper)), drawing);
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::printer(const std::string& name, PrinterWarning warn, Drawing drawing)
{
    return on(makePrinterSink(cups::findQueue(name), std::move(warn)), drawing);
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::on(std::unique_ptr<PageSink> sink, Drawing drawing)
{
    if (drawing == Drawing::OwnThread)
        sink = drawnOnOwnThread(std::move(sink));
    return std::make_unique<QtPrintSurface>(std::move(sink));
}

QFont QtPrintSurface::qfont(const FontSpec& wanted) { return entry(wanted).font; }

QtPrintSurface::FontEntry& QtPrintSurface::entry(const FontSpec& wanted)
{
    // Fast path: a spec equal to the last one returns its entry without building the tuple key.
    // last_ stays valid because std::map never moves its elements when others are inserted.
    if (last_ && wanted.size == lastSpec_.size && wanted.bold == lastSpec_.bold && wanted.underline == lastSpec_.underline
        && wanted.name == lastSpec_.name)
        return *last_;
    auto key = std::make_tuple(wanted.name, wanted.size, wanted.bold, wanted.underline);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        auto family = families_.find(wanted.name);
        if (family == families_.end())
            family = families_.emplace(wanted.name, installedFamilyFor(wanted.name)).first;
        QFont font(QString::fromStdString(family->second));
        font.setPointSizeF(wanted.size);
        font.setBold(wanted.bold);
        font.setUnderline(wanted.underline);
        font.setKerning(false);
        // The metrics are taken against the measuring device, so advances come in its device units
        // and are converted to mm with DeviceDpi.
        QFontMetricsF metrics(font, measureDevice_.get());
        found = fonts_.emplace(key, FontEntry{font, metrics, {}}).first;
    }
    lastSpec_ = wanted;
    last_ = &found->second;
    return found->second;
}

double QtPrintSurface::measureWidth(const FontSpec& font, const std::string& text)
{
    // The same texts come again and again (the amount just drawn, the
    // column captions, "aktiv", a unit's personnel number on each line):
    // shaping each once is enough. The bound keeps memory flat over a run.
    constexpr std::size_t MaxWidths = 4096;
    FontEntry& e = entry(font);
    if (const auto found = e.widths.find(text); found != e.widths.end())
        return found->second;
    // Device units to mm: with DeviceDpi at 1200, an advance of 600 units gives 600 * 25.4 / 1200
    // = 12.7 mm.
    const double width = e.metrics.horizontalAdvance(QString::fromStdString(text)) * MmPerInch / DeviceDpi;
    // A full cache is emptied all at once, not trimmed, and then refills from the texts that
    // follow.
    if (e.widths.size() >= MaxWidths)
        e.widths.clear();
    e.widths.emplace(text, width);
    return width;
}

double QtPrintSurface::measureLineHeight(const FontSpec& font)
{
    return entry(font).metrics.lineSpacing() * MmPerInch / DeviceDpi;
}

void QtPrintSurface::ensureDocument()
{
    if (open_)
        return;
    sink_->begin();
    open_ = true;
    // A new document clears the failure flag left by the previous one.
    failed_ = false;
}

void QtPrintSurface::drawText(const FontSpec& font, double left, double top, const std::string& text)
{
    ensureDocument();
    // Measuring costs time on long runs; only a sink that asks gets the size.
    QRectF box(left, top, 0, 0);
    if (sink_->needsTextSize())
        box.setSize(QSizeF(measureWidth(font, text), measureLineHeight(font)));
    sink_->text(entry(font).font, box, text);
}

void QtPrintSurface::drawLine(double x1, double x2, double y)
{
    ensureDocument();
    sink_->line(x1, x2, y);
}

void QtPrintSurface::newPage()
{
    ensureDocument();
    sink_->newPage();
}

void QtPrintSurface::endDoc()
{
    if (!open_)
        return;
    open_ = false;
    // failed_ is set before finish and cleared only after it returns, so any exception leaves
    // documentFailed() true. open_ is already false, so the destructor does not discard the
    // document a second time.
    failed_ = true;
    try {
        sink_->finish();
    } catch (RuntimeError& e) {
        // A document that cannot be handed on fails the run.
        e.markStopsRun();
        throw;
    }
    failed_ = false;
}

void QtPrintSurface::killDoc()
{
    if (!open_)
        return;
    open_ = false;
    sink_->discard();
}

} // namespace zelsap
