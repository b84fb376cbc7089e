#pragma once
// Protocol pages drawn into a PDF file as they come: each finished page goes
// to the file, so memory stays flat however long the document grows.
#include "files/byte_sink.h"
#include "files/output_pair.h"
#include "files/scratch_file.h"
#include "files/private_scratch_file.h"
#include "values/runtime_error.h"
#include "qt/print/glyph_runs.h"
#include "qt/print/joined_glyph_run.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;
class QPdfWriter;

namespace zelsap {

// Rules are drawn a tenth of a millimetre thick.
inline constexpr double RuleWidthMm = 0.1;

class SinkDevice;

// The file's bytes go through a ByteSink (`wrapper` in front, a test seam).
// QPdfWriter does not look at the results of its writes: the first failed
// write is kept, and the next call raises it as the error that stops the
// run (protocolDeviceFailed); the file is then discarded.
class PdfPages {
public:
    // How texts reach Qt's PDF engine: the texts of a line joined into one
    // glyph run where every glyph stays on its point (joined_glyph_run.h), or
    // each text on its own, as the benchmark's floor was measured.
    enum class Texts { JoinedPerLine, EachOnItsOwn };

    explicit PdfPages(Texts texts = Texts::JoinedPerLine);
    ~PdfPages();  // an unfinished file is closed and removed

    // A new scratch file beside `target` (files/scratch_file.h), or
    // a private one (files/private_scratch_file.h) when `target` is empty;
    // error 75 when it cannot be made.
    void begin(const std::string& target, ByteSinkWrapper wrapper = {});
    const std::string& file() const { return file_; }

    void text(const QFont& font, QPointF topLeftMm, std::string_view utf8);
    void line(double x1Mm, double x2Mm, double yMm);
    void newPage();

    // Completes the file and names it; a private file stays until discard().
    std::string finish();
    // Completes the file and puts it in place of the target.
    void commit();
    // Completes and closes the file and hands it to `pair`, where it waits
    // for the SAP file to go in place with it.
    void handOver(OutputPair& pair);
    // Closes and removes the file.
    void discard();

private:
    void complete();
    void check();
    void drawShaped(QPointF origin, const GlyphRuns::Shaped& shaped);
    void drawJoined();

    std::string file_;
    std::string target_;
    std::unique_ptr<ScratchFile> scratch_; // beside a target
    std::unique_ptr<PrivateScratchFile> spool_;  // without a target
    std::unique_ptr<SinkDevice> device_;
    std::optional<RuntimeError> failure_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<GlyphRuns> glyphs_; // of this document
    const Texts texts_;
    JoinedGlyphRun joined_;
    // Text is placed by its top-left corner, Qt draws at the baseline: the
    // ascent of the font in use is kept, and that of each font met on this
    // device (a protocol changes between a few fonts line after line).
    double ascentOf(const QFont& font);
    QFont font_;
    double ascent_ = 0;
    bool fontSet_ = false;
    std::vector<std::pair<QFont, double>> ascents_;
};

} // namespace zelsap
