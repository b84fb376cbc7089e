#pragma once
// The texts of a line drawn as one glyph run. Qt's PDF engine saves the
// graphics state, sets colour, font and text matrix and looks the font's
// file up for every run it is given, a good part of its work for the
// protocol's short texts. Joined, that comes once for the texts that follow
// each other on one baseline in one font.
//
// No glyph may move by it. The engine places each glyph by its distance from
// the glyph before, written exactly while it stays under 1,000 device units,
// and the first glyph of a run by its position, cut off after nine
// significant digits. So a text joins a run where its own start would have
// been cut by just as much as the run's start (both exact, or both by the
// same last digits), or by at most 0.000005 units otherwise while none of
// its glyphs sits on a quarter unit (the boundaries a viewer puts glyphs
// on at 100 to 1,200 dpi, whole 1/64 units away from every other glyph);
// and a gap of 1,000 units or more is bridged with space glyphs, which put
// no ink on the page and leave the text as it was.
// A viewer then adds up to each glyph's own position, up to its own
// rounding in reading decimals, which matters only for a glyph right on a
// quarter-pixel boundary: a text with such a glyph starts a run instead of
// joining one, so that the viewer reaches it by the very numbers it read
// before.
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

namespace zelsap {

class JoinedGlyphRun {
public:
    // Takes `run` drawn at `origin` into the run, or tells that it cannot
    // join (the caller draws what is joined, then tries again or draws it
    // alone).
    bool add(QPointF origin, const QGlyphRun& run);
    bool empty() const { return glyphs_.isEmpty(); }
    // Draws what was joined, and starts over.
    void draw(QPainter& painter);
    void clear();

private:
    bool bridge(int toX);
    quint32 spaceOf(const QRawFont& font);

    QRawFont font_;
    QGlyphRun::GlyphRunFlags flags_;
    quint32 space_ = 0; // the run font's inkless space glyph; 0: none
    std::vector<std::pair<QRawFont, quint32>> spaces_; // of the fonts met, found once each
    std::int64_t cut_ = 0;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
    int lastX_ = 0; // 1/64 device units, as the painter fixes positions
    int y_ = 0;
    std::vector<int> xs_; // of the text being added, kept for its room
};

// What Qt's PDF engine cuts off when it writes `value`, in 10^-9 units
// (0: written exactly).
std::int64_t cutWhenWritten(double value);

} // namespace zelsap
