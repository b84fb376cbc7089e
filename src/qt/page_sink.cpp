#include "qt/page_sink.h"

#include "common/runtime_error.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace zelsap {

namespace {

constexpr std::int32_t PrinterError = 482;
constexpr std::int32_t PathFileAccessError = 75;
const char* const DocumentTitle = "Protokoll zum SAP-Export";
// Rules are drawn a tenth of a millimetre thick.
constexpr double RuleWidthMm = 0.1;

QPageLayout protocolLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(PaperMarginMm, PaperMarginMm, PaperMarginMm, PaperMarginMm),
                       QPageLayout::Millimeter);
}

double deviceUnitsPerMm(const QPaintDevice& device) { return device.logicalDpiX() / 25.4; }

// Draws texts placed by their top-left corner (Qt draws at the baseline),
// switching fonts only when the font changes.
class TextPainter {
public:
    void paint(QPainter& painter, const QFont& font, QPointF topLeftMm, const QString& text)
    {
        QPaintDevice& device = *painter.device();
        const double s = deviceUnitsPerMm(device);
        if (!fontSet_ || !(font == font_) || painter.font() != font) {
            painter.setFont(font);
            font_ = font;
            ascent_ = QFontMetricsF(font, &device).ascent();
            fontSet_ = true;
        }
        painter.drawText(QPointF(topLeftMm.x() * s, topLeftMm.y() * s + ascent_), text);
    }
    void reset() { fontSet_ = false; }

private:
    QFont font_;
    double ascent_ = 0;
    bool fontSet_ = false;
};

// The scratch file gets the permissions a newly created file would get.
void usualPermissions(const std::string& path)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path.c_str(), 0666 & ~mask);
}

void paintLine(QPainter& painter, double x1Mm, double x2Mm, double yMm)
{
    const double s = deviceUnitsPerMm(*painter.device());
    QPen pen(Qt::black);
    pen.setWidthF(RuleWidthMm * s);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x1Mm * s, yMm * s), QPointF(x2Mm * s, yMm * s));
    painter.setPen(QPen(Qt::black));
}

class PdfSink : public PageSink {
public:
    explicit PdfSink(std::string path) : path_(std::move(path)) {}
    ~PdfSink() override
    {
        if (painter_)
            closeAndRemove();
    }

    std::string deviceName() const override { return path_; }

    void begin() override
    {
        QFileInfo target(QString::fromStdString(path_));
        QTemporaryFile scratch(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
        scratch.setAutoRemove(false);
        if (!scratch.open())
            throw RuntimeError(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path_);
        scratch_ = scratch.fileName().toStdString();
        scratch.close();
        usualPermissions(scratch_);
        text_.reset();

        writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(scratch_));
        setUpProtocolPage(*writer_);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get())) {
            closeAndRemove();
            throw RuntimeError(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path_);
        }
    }

    void text(const QFont& font, QPointF topLeftMm, const QString& text) override
    {
        text_.paint(*painter_, font, topLeftMm, text);
    }
    void line(double x1Mm, double x2Mm, double yMm) override { paintLine(*painter_, x1Mm, x2Mm, yMm); }
    void newPage() override { writer_->newPage(); }

    void finish() override
    {
        painter_->end();
        painter_.reset();
        writer_.reset();
        std::error_code error;
        std::filesystem::rename(scratch_, path_, error);
        if (error) {
            std::filesystem::remove(scratch_, error);
            throw RuntimeError(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path_);
        }
    }

    void discard() override { closeAndRemove(); }

private:
    void closeAndRemove()
    {
        if (painter_ && painter_->isActive())
            painter_->end();
        painter_.reset();
        writer_.reset();
        std::error_code ignored;
        std::filesystem::remove(scratch_, ignored);
    }

    std::string path_;
    std::string scratch_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    TextPainter text_;
};

class PrinterSink : public PageSink {
public:
    PrinterSink(std::string deviceName, std::function<std::unique_ptr<QPrinter>()> openPrinter)
        : deviceName_(std::move(deviceName)), openPrinter_(std::move(openPrinter))
    {
    }

    std::string deviceName() const override { return deviceName_; }
    void begin() override { ops_.clear(); }
    void text(const QFont& font, QPointF topLeftMm, const QString& text) override
    {
        ops_.push_back({Op::Text, font, topLeftMm, text, 0});
    }
    void line(double x1Mm, double x2Mm, double yMm) override
    {
        ops_.push_back({Op::Line, {}, QPointF(x1Mm, yMm), {}, x2Mm});
    }
    void newPage() override { ops_.push_back({Op::NewPage, {}, {}, {}, 0}); }

    void finish() override
    {
        std::vector<Op> ops = std::move(ops_);
        ops_.clear();
        std::unique_ptr<QPrinter> printer = openPrinter_();
        QPainter painter;
        TextPainter textPainter;
        if (!painter.begin(printer.get()))
            throw RuntimeError(PrinterError, "Druckerfehler: " + deviceName_);
        for (const Op& op : ops) {
            switch (op.kind) {
            case Op::Text: textPainter.paint(painter, op.font, op.at, op.text); break;
            case Op::Line: paintLine(painter, op.at.x(), op.x2, op.at.y()); break;
            case Op::NewPage: printer->newPage(); break;
            }
        }
        painter.end();
    }

    void discard() override { ops_.clear(); }

private:
    struct Op {
        enum Kind { Text, Line, NewPage } kind;
        QFont font;
        QPointF at;
        QString text;
        double x2;
    };

    std::string deviceName_;
    std::function<std::unique_ptr<QPrinter>()> openPrinter_;
    std::vector<Op> ops_;
};

} // namespace

std::unique_ptr<PageSink> makePdfSink(std::string path)
{
    return std::make_unique<PdfSink>(std::move(path));
}

std::unique_ptr<PageSink> makePrinterSink(std::string deviceName,
                                          std::function<std::unique_ptr<QPrinter>()> openPrinter)
{
    return std::make_unique<PrinterSink>(std::move(deviceName), std::move(openPrinter));
}

void setUpProtocolPage(QPdfWriter& writer)
{
    writer.setResolution(DeviceDpi);
    writer.setPageLayout(protocolLayout());
    writer.setTitle(DocumentTitle);
}

void setUpProtocolPage(QPrinter& printer)
{
    printer.setResolution(DeviceDpi);
    printer.setFullPage(false);
    printer.setPageLayout(protocolLayout());
    printer.setDocName(DocumentTitle);
}

std::unique_ptr<QPrinter> openSystemPrinter(const std::string& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        throw RuntimeError(PrinterError, "Drucker nicht gefunden: " + name);
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    setUpProtocolPage(*printer);
    // Without a print system Qt quietly writes a PDF instead; that is no printer.
    if (printer->outputFormat() != QPrinter::NativeFormat || !printer->isValid())
        throw RuntimeError(PrinterError, "Druckerfehler: " + name);
    return printer;
}

} // namespace zelsap
