#pragma once
// Protocol pages drawn into a PDF file as they come: each finished page goes
// to the file, so memory stays flat however long the document grows.
#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>

class QPainter;
class QPdfWriter;

namespace zelsap {

// Rules are drawn a tenth of a millimetre thick.
inline constexpr double RuleWidthMm = 0.1;

class PdfPages {
public:
    PdfPages();
    ~PdfPages();  // an unfinished file is closed and removed

    // A new scratch file beside `target` (its name hidden), or in the
    // temporary folder when `target` is empty; error 75 when it cannot be made.
    void begin(const std::string& target);
    const std::string& file() const { return file_; }

    void text(const QFont& font, QPointF topLeftMm, const QString& text);
    void line(double x1Mm, double x2Mm, double yMm);
    void newPage();

    // Completes the file and hands it over: it is no longer removed.
    std::string finish();
    // Closes and removes the file.
    void discard();

private:
    std::string file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    // Text is placed by its top-left corner, Qt draws at the baseline: the
    // ascent of the font in use is kept.
    QFont font_;
    double ascent_ = 0;
    bool fontSet_ = false;
};

} // namespace zelsap
