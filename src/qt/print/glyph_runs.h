#pragma once
// Texts shaped once per font and document. A protocol repeats the same
// amounts, captions, dates and names thousands of times, and shaping each of
// them again for QPainter::drawText was the larger part of drawing it; a
// cached glyph run draws the same glyphs at the same places.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <vector>

class QPaintDevice;

namespace zelsap {

class GlyphRuns {
public:
    struct Shaped {
        QList<QGlyphRun> runs; // placed on a line whose top-left corner is the origin
        double ascent = 0;     // of that line: the baseline lies this far below the origin
    };

    // The texts of one device (its resolution shapes them).
    explicit GlyphRuns(QPaintDevice& device, Qt::LayoutDirection direction = Qt::LeftToRight);

    // `text` in `font` as drawText would lay it out on one line; nullptr for
    // a text that holds a line break or another control character, which
    // drawText treats its own way, and for an underlined (struck, overlined)
    // font, whose line drawText places from other metrics (a few
    // thousandths of a device unit apart, and once for all the fonts a text
    // needs): draw those as text.
    const Shaped* shaped(const QFont& font, const QString& text);

private:
    struct FontTexts {
        QFont font;
        QHash<QString, Shaped> texts;
    };

    QPaintDevice& device_;
    Qt::LayoutDirection direction_;
    std::vector<FontTexts> fonts_;
};

} // namespace zelsap
