/*
 * Draws protocol pages with a QPainter on a QPdfWriter, whose bytes pass through SinkDevice into a
 * file descriptor sink. That file is a private scratch file when no target is given (a spool) or a
 * scratch file beside the target. begin() must come first. text(), line() and newPage() then check
 * for a recorded write failure before and after drawing. finish(), commit() or handOver() end the
 * document, and discard() drops it. Single-run shaped texts gather in joined_ and are drawn before
 * anything else, so output keeps call order.
 */
#include "qt/print/pdf_pages.h"

#include "values/runtime_error.h"
#include "qt/print/page_sink.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <utility>

namespace zelsap {

namespace {

constexpr std::int32_t PathFileAccessError = 75;

double deviceUnitsPerMm(const QPaintDevice& device) { return device.logicalDpiX() / 25.4; }

} // namespace

// The PDF's bytes on their way to the file, handed on in larger pieces.
class SinkDevice : public QIODevice {
public:
    explicit SinkDevice(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}
    // A write error is stored, not thrown, because it arises inside Qt's writing; check() raises
    // it later. The buffer is emptied even after a failure, so it never grows.
    void flushBuffer()
    {
        if (!failure_ && !buffer_.empty()) {
            try {
                sink_->write(buffer_);
            } catch (const RuntimeError& e) {
                failure_ = e;
            }
        }
        buffer_.clear();
    }
    const std::optional<RuntimeError>& failure() const { return failure_; }

protected:
    // The device is write-only.
    qint64 readData(char*, qint64) override { return -1; }
    // Gathers at least 64 KiB per sink write: writes of 40 KiB and then 30 KiB go out as one 70
    // KiB write. After a failure every write returns -1.
    qint64 writeData(const char* data, qint64 size) override
    {
        constexpr std::size_t Chunk = 64 * 1024;
        if (failure_)
            return -1;
        buffer_.append(data, static_cast<std::size_t>(size));
        if (buffer_.size() >= Chunk)
            flushBuffer();
        return failure_ ? -1 : size;
    }

private:
    std::unique_ptr<ByteSink> sink_;
    std::string buffer_;
    std::optional<RuntimeError> failure_;
};

PdfPages::PdfPages(Texts texts) : texts_(texts) {}

PdfPages::~PdfPages() { discard(); }

void PdfPages::begin(const std::string& target, ByteSinkWrapper wrapper)
{
    // An unfinished earlier document is dropped first, along with any failure recorded for it.
    discard();
    failure_.reset();
    target_ = target;
    int fd = -1;
    // An empty target means a spool in the temporary folder rather than a file beside a
    // destination.
    if (target.empty()) {
        spool_ = std::make_unique<PrivateScratchFile>("zelsap-druck-", ".pdf");
        file_ = spool_->path();
        fd = spool_->fd();
    } else {
        scratch_ = std::make_unique<ScratchFile>(target);
        file_ = scratch_->path();
        fd = scratch_->fd();
    }
    // The first text must set the painter's font. Cached ascents belong to the previous device.
    fontSet_ = false;
    ascents_.clear();
    const std::string name = target.empty() ? file_ : target;
    device_ = std::make_unique<SinkDevice>(wrapped(wrapper, std::make_unique<FileDescriptorSink>(fd, name), name));
    device_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(device_.get());
    setUpProtocolPage(*writer_);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
        // Removes the scratch file before the failure is thrown.
        discard();
        protocolDeviceFailed(PathFileAccessError, name, "kann nicht beschrieben werden");
    }
    // Refers to the writer, so complete() and discard() reset it before the writer.
    glyphs_ = std::make_unique<GlyphRuns>(*writer_, painter_->layoutDirection());
}

void PdfPages::check()
{
    // The device's failure is taken over, marked and discarded once; every later call rethrows the
    // same error.
    if (!failure_ && device_ && device_->failure()) {
        failure_ = *device_->failure();
        failure_->markStopsRun();
        discard();
    }
    if (failure_)
        throw *failure_;
}

void PdfPages::text(const QFont& font, QPointF topLeftMm, std::string_view utf8)
{
    check();
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QPaintDevice& device = *painter_->device();
    const double s = deviceUnitsPerMm(device);
    if (!fontSet_ || !(font == font_) || painter_->font() != font) {
        painter_->setFont(font);
        font_ = font;
        ascent_ = ascentOf(font);
        fontSet_ = true;
    }
    // Example: top-left (10, 20) mm at 47.24 units/mm with ascent 40 gives the baseline (472.4,
    // 984.9).
    const QPointF baseline(topLeftMm.x() * s, topLeftMm.y() * s + ascent_);
    if (const GlyphRuns::Shaped* shaped = glyphs_->shaped(font, text)) {
        // Shaped runs sit on a line whose top is the origin, so that top lies shaped->ascent above
        // the baseline.
        drawShaped(baseline - QPointF(0, shaped->ascent), *shaped);
    } else {
        // Joined texts are drawn first, so they precede this one on the page.
        drawJoined();
        painter_->drawText(baseline, text);
    }
    check();
}

double PdfPages::ascentOf(const QFont& font)
{
    for (const auto& [known, ascent] : ascents_)
        if (known == font)
            return ascent;
    // When the cache is full it is cleared entirely and refilled from the next font.
    constexpr std::size_t MostFonts = 16; // bounds a caller with fonts without end
    if (ascents_.size() >= MostFonts)
        ascents_.clear();
    ascents_.emplace_back(font, QFontMetricsF(font, painter_->device()).ascent());
    return ascents_.back().second;
}

void PdfPages::drawShaped(QPointF origin, const GlyphRuns::Shaped& shaped)
{
    if (shaped.runs.isEmpty())
        return;
    // Only single-run texts join. If a text cannot join, the run so far is drawn and the text may
    // start a new run.
    if (texts_ == Texts::JoinedPerLine && shaped.runs.size() == 1) {
        if (joined_.add(origin, shaped.runs.front()))
            return;
        // A text that does not join the run may start the next one.
        if (!joined_.empty()) {
            drawJoined();
            if (joined_.add(origin, shaped.runs.front()))
                return;
        }
    }
    drawJoined();
    for (const QGlyphRun& run : shaped.runs)
        painter_->drawGlyphRun(origin, run);
}

void PdfPages::drawJoined() { joined_.draw(*painter_); }

void PdfPages::line(double x1Mm, double x2Mm, double yMm)
{
    check();
    drawJoined();
    const double s = deviceUnitsPerMm(*painter_->device());
    QPen pen(Qt::black);
    pen.setWidthF(RuleWidthMm * s);
    // Flat caps end the rule exactly at x1 and x2. The plain pen is restored afterwards.
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    painter_->drawLine(QPointF(x1Mm * s, yMm * s), QPointF(x2Mm * s, yMm * s));
    painter_->setPen(QPen(Qt::black));
    check();
}

void PdfPages::newPage()
{
    check();
    // Joined texts belong to the current page and must be drawn before the break.
    drawJoined();
    writer_->newPage();
    check();
}

void PdfPages::complete()
{
    check();
    drawJoined();
    // The buffer is flushed only after painter and writer are gone, so their last bytes go out too
    // and the final check raises a failure of that write.
    painter_->end();
    painter_.reset();
    glyphs_.reset();
    writer_.reset();
    device_->flushBuffer();
    check();
}

std::string PdfPages::finish()
{
    complete();
    device_.reset();
    // A spool stays owned here and only its path is returned.
    if (spool_)
        return file_;
    if (scratch_) {
        scratch_->sync();
        scratch_->release();
        scratch_.reset();
    }
    // file_ is emptied as its path is handed to the caller.
    return std::exchange(file_, std::string());
}

void PdfPages::commit()
{
    OutputPair alone;
    // A local pair lets a document without one end the same way.
    handOver(alone);
    alone.commitProtocol();
}

void PdfPages::handOver(OutputPair& pair)
{
    complete();
    try {
        // If closing fails, the document is dropped before the error goes on.
        scratch_->close();
    } catch (const RuntimeError&) {
        discard();
        throw;
    }
    device_.reset();
    pair.protocolReady(std::move(scratch_));
    file_.clear();
}

void PdfPages::discard()
{
    // Each step tolerates empty members, so the destructor and begin() can call it at any time;
    // the painter is ended before the writer and the device it draws on are released.
    joined_.clear();
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    glyphs_.reset();
    writer_.reset();
    device_.reset();
    // Either removes its file.
    spool_.reset();
    scratch_.reset();
    file_.clear();
}

} // namespace zelsap
