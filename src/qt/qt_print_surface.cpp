/*
 * Lays out and draws protocol pages through a PageSink, which the two factory functions make for a
 * PDF file or for a system printer. Text is measured on a private PDF writer, so measuring needs
 * no open document, and its dot sizes are turned into millimetres through DeviceDpi. The first
 * text, line or page break begins the sink's document. endDoc finishes it; killDoc, or destroying
 * the surface while it is open, discards it.
 */
#include "qt/qt_print_surface.h"

#include "qt/qt_font_list.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

namespace zelsap {

namespace {
constexpr double MmPerInch = 25.4;
}

QtPrintSurface::QtPrintSurface(std::unique_ptr<PageSink> sink)
    : sink_(std::move(sink)), measureBuffer_(std::make_unique<QBuffer>()),
      measureDevice_(std::make_unique<QPdfWriter>(measureBuffer_.get()))
{
    // All measuring happens on this writer, so it gets the protocol page setup before any metrics
    // are taken from it.
    setUpProtocolPage(*measureDevice_);
}

QtPrintSurface::~QtPrintSurface()
{
    // A surface that goes away with its document still open drops that document instead of
    // finishing it.
    if (open_)
        sink_->discard();
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::pdf(const std::string& path)
{
    return std::make_unique<QtPrintSurface>(makePdfSink(path));
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::printer(const std::string& name)
{
    return std::make_unique<QtPrintSurface>(
        makePrinterSink(name, [name] { return openSystemPrinter(name); }));
}

QFont QtPrintSurface::qfont(const FontSpec& spec)
{
    // Each font name is resolved to an installed family only once and then kept in families_.
    auto found = families_.find(spec.name);
    if (found == families_.end())
        found = families_.emplace(spec.name, installedFamilyFor(spec.name)).first;
    QFont font(QString::fromStdString(found->second));
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setUnderline(spec.underline);
    font.setKerning(false);
    return font;
}

const QFontMetricsF& QtPrintSurface::metrics(const FontSpec& spec)
{
    // Metrics are kept per name, size, bold and underline, so two specs that differ only in
    // underline get separate entries.
    auto key = std::make_tuple(spec.name, spec.size, spec.bold, spec.underline);
    auto found = metrics_.find(key);
    if (found == metrics_.end())
        found = metrics_.emplace(key, QFontMetricsF(qfont(spec), measureDevice_.get())).first;
    return found->second;
}

double QtPrintSurface::measureWidth(const FontSpec& font, const std::string& text)
{
    // Dots to millimetres: an advance of exactly DeviceDpi dots is one inch, which gives 25.4 mm.
    return metrics(font).horizontalAdvance(QString::fromStdString(text)) * MmPerInch / DeviceDpi;
}

double QtPrintSurface::measureLineHeight(const FontSpec& font)
{
    return metrics(font).lineSpacing() * MmPerInch / DeviceDpi;
}

void QtPrintSurface::ensureDocument()
{
    // The document begins lazily, at the first draw or page break, so a surface that is never
    // drawn on never begins one.
    if (open_)
        return;
    sink_->begin();
    open_ = true;
}

void QtPrintSurface::drawText(const FontSpec& font, double left, double top, const std::string& text)
{
    ensureDocument();
    sink_->text(qfont(font), QPointF(left, top), QString::fromStdString(text));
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
    // open_ is cleared before finish is called, so if finish throws, the destructor does not
    // discard the document as well.
    open_ = false;
    sink_->finish();
}

void QtPrintSurface::killDoc()
{
    if (!open_)
        return;
    open_ = false;
    sink_->discard();
}

} // namespace zelsap
