#pragma once
// The print surface on Qt: A4 upright, the printable area 6 mm in from the
// top and left paper edges, fonts measured on a 1200 dpi device in the
// real face (metric-compatible faces standing in for the Windows fonts).
// Output goes to a PDF file or to a printer (see page_sink.h).
#include "protocol/basic_print_surface.h"
#include "qt/print/page_sink.h"

#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

class QBuffer;
class QPdfWriter;

namespace zelsap {

class QtPrintSurface : public BasicPrintSurface {
public:
    explicit QtPrintSurface(std::unique_ptr<PageSink> sink);
    ~QtPrintSurface() override;  // an unfinished document is discarded

    // Where the pages are drawn: on the caller's thread, or on a drawing
    // thread of their own while the caller goes on (qt/print/drawing_thread.h).
    enum class Drawing { Direct, OwnThread };

    // A PDF file at `path` (written when the document ends).
    // `wrapper` goes in front of the file's writes (a test seam).
    static std::unique_ptr<QtPrintSurface> pdf(const std::string& path, ByteSinkWrapper wrapper = {},
                                               Drawing drawing = Drawing::Direct);
    // The printer `name` of the print system ("default": the system's
    // default printer), printed when the document ends. Error 482 when the
    // print system is not reachable, there is no such printer or it refuses
    // jobs. `warn` gets what the printer warns of (see page_sink.h); a
    // window shows it, a batch run writes it out.
    static std::unique_ptr<QtPrintSurface> printer(const std::string& name, PrinterWarning warn = {},
                                                   Drawing drawing = Drawing::Direct);
    // `sink` drawn as `drawing` says.
    static std::unique_ptr<QtPrintSurface> on(std::unique_ptr<PageSink> sink, Drawing drawing);

    std::string deviceName() const override { return sink_->deviceName(); }
    std::string outputFile() const override { return sink_->outputFile(); }
    void newPage() override;
    void endDoc() override;
    void killDoc() override;

    bool documentOpen() const { return open_; }
    // True when the last document could not be finished (not written, or
    // not taken by the printer).
    bool documentFailed() const { return failed_; }
    // The print job the last document became, if it went to a printer.
    std::optional<PrintJob> printJob() const { return sink_->job(); }
    // The Qt font a font setting is drawn with.
    QFont qfont(const FontSpec& wanted);

protected:
    double measureWidth(const FontSpec& font, const std::string& text) override;
    double measureLineHeight(const FontSpec& font) override;
    void drawText(const FontSpec& font, double left, double top, const std::string& text) override;
    void drawLine(double x1, double x2, double y) override;

private:
    // A font setting with what is known of it: its Qt font, its metrics on
    // the measuring device and the widths of the texts measured in it.
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<std::string, double> widths; // mm
    };

    void ensureDocument();
    FontEntry& entry(const FontSpec& wanted);

    std::unique_ptr<PageSink> sink_;
    bool open_ = false;
    bool failed_ = false;
    // Never painted on: only its resolution matters for measuring.
    std::unique_ptr<QBuffer> measureBuffer_;
    std::unique_ptr<QPdfWriter> measureDevice_;
    std::map<std::string, std::string> families_;
    std::map<std::tuple<std::string, double, bool, bool>, FontEntry> fonts_;
    // The protocol prints run after run in one font: the last one is at hand.
    FontSpec lastSpec_;
    FontEntry* last_ = nullptr;
};

} // namespace zelsap
