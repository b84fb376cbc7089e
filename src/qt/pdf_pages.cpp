/*
 * Draws protocol pages straight into a PDF scratch file through a QPainter on a QPdfWriter,
 * turning millimetre positions into device units. begin() must come first: it makes the scratch
 * file, the writer and the painter, which text, line and newPage then rely on. finish() ends the
 * painter, closes the writer and hands back the file name, forgetting it; discard() and the
 * destructor end everything and delete any file still held.
 */
#include "qt/pdf_pages.h"

#include "common/runtime_error.h"
#include "qt/page_sink.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryFile>

#include <filesystem>
#include <utility>

#include <sys/stat.h>

namespace zelsap {

namespace {

constexpr std::int32_t PathFileAccessError = 75;

// At 1200 dpi this is 1200 / 25.4 ≈ 47.24, so 10 mm becomes about 472.4 device units.
double deviceUnitsPerMm(const QPaintDevice& device) { return device.logicalDpiX() / 25.4; }

// The scratch file gets the permissions a newly created file would get.
void usualPermissions(const std::string& path)
{
    // umask can only be read by setting it, so it is set to 0 and put straight back; a mask of 022
    // then gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path.c_str(), 0666 & ~mask);
}

[[noreturn]] void accessError(const std::string& path)
{
    throw RuntimeError(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path);
}

} // namespace

PdfPages::PdfPages() = default;

PdfPages::~PdfPages() { discard(); }

void PdfPages::begin(const std::string& target)
{
    discard();
    // With a target "/out/p.pdf" the pattern is "/out/.p.pdf.XXXXXX": hidden, and in the target's
    // folder, so the later rename stays inside that folder.
    QString pattern = QDir::tempPath() + "/zelsap-druck-XXXXXX.pdf";
    if (!target.empty()) {
        const QFileInfo info(QString::fromStdString(target));
        pattern = info.absolutePath() + "/." + info.fileName() + ".XXXXXX";
    }
    QTemporaryFile scratch(pattern);
    // The file must outlive this QTemporaryFile; from here on only file_ and discard() remove it.
    scratch.setAutoRemove(false);
    if (!scratch.open())
        accessError(target.empty() ? pattern.toStdString() : target);
    file_ = scratch.fileName().toStdString();
    scratch.close();
    usualPermissions(file_);
    // A new painter holds no font yet, so the cached font must be set again.
    fontSet_ = false;

    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(file_));
    setUpProtocolPage(*writer_);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
        // The scratch file is removed before the error is raised.
        discard();
        accessError(target.empty() ? pattern.toStdString() : target);
    }
}

void PdfPages::text(const QFont& font, QPointF topLeftMm, const QString& text)
{
    QPaintDevice& device = *painter_->device();
    const double s = deviceUnitsPerMm(device);
    // The font is set and its ascent measured only when it changes. The ascent moves the top-left
    // position down to the baseline: at 1200 dpi a top of 20 mm is drawn at about 944.9 units plus
    // the ascent.
    if (!fontSet_ || !(font == font_) || painter_->font() != font) {
        painter_->setFont(font);
        font_ = font;
        ascent_ = QFontMetricsF(font, &device).ascent();
        fontSet_ = true;
    }
    painter_->drawText(QPointF(topLeftMm.x() * s, topLeftMm.y() * s + ascent_), text);
}

void PdfPages::line(double x1Mm, double x2Mm, double yMm)
{
    const double s = deviceUnitsPerMm(*painter_->device());
    QPen pen(Qt::black);
    // 0.1 mm is about 4.7 device units. Flat caps end the rule exactly at x1 and x2, and the plain
    // pen is restored afterwards.
    pen.setWidthF(RuleWidthMm * s);
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    painter_->drawLine(QPointF(x1Mm * s, yMm * s), QPointF(x2Mm * s, yMm * s));
    painter_->setPen(QPen(Qt::black));
}

void PdfPages::newPage() { writer_->newPage(); }

std::string PdfPages::finish()
{
    painter_->end();
    painter_.reset();
    writer_.reset();
    // With file_ emptied, the destructor's discard() no longer deletes the finished file.
    return std::exchange(file_, std::string());
}

void PdfPages::discard()
{
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    writer_.reset();
    if (!file_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
        file_.clear();
    }
}

} // namespace zelsap
