#include "qt/print/joined_glyph_run.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelsap {

namespace {

// A position as the painter fixes it: in 1/64 units, cut towards zero.
int fixed(double value) { return static_cast<int>(value * 64.0); }

double real(int fixedValue) { return fixedValue / 64.0; }

// The longest step between two glyphs that is always written exactly.
constexpr int LongestExactStep = 999 * 64 + 63;

// Whether a glyph sits on a whole device unit: on a quarter-pixel boundary
// at 100 and 300 dpi. A viewer reads the file's decimals with rounding of
// its own, so such a glyph falls to the one side or the other depending on
// the numbers it was reached by; it must be reached by the same ones as
// when its text is drawn alone, as the first text of a run is.
bool onWholeUnit(const std::vector<int>& xs)
{
    return std::any_of(xs.begin(), xs.end(), [](int x) { return x % 64 == 0; });
}

// Whether a glyph sits on a quarter device unit: every quarter-pixel
// boundary at 100, 300, 600 and 1,200 dpi is one.
bool onQuarterUnit(const std::vector<int>& xs)
{
    return std::any_of(xs.begin(), xs.end(), [](int x) { return x % 16 == 0; });
}

// The most (in 10^-9 units) by which a text joined to a run whose start is
// cut otherwise may move: 0.000005 units, far less than the 1/64 unit by
// which a glyph off the quarter units stays away from them (positions are
// whole 1/64 units), and 0.0000003 pt, below what a word's box shows.
constexpr std::int64_t MostCutApart = 5000;

quint32 inklessSpace(const QRawFont& font)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral(" "));
    if (glyphs.size() != 1 || glyphs.front() == 0 || !font.pathForGlyph(glyphs.front()).isEmpty())
        return 0;
    return glyphs.front();
}

} // namespace

std::int64_t cutWhenWritten(double value)
{
    // The engine writes the whole part, then nine digits of the fraction
    // less one for each digit of the whole part.
    const bool negative = value < 0;
    value = std::abs(value);
    if (value >= 1e9)
        return -1;
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    const auto digits = static_cast<std::int64_t>(fraction * 1e9);
    std::int64_t cut = 1;
    for (auto w = static_cast<std::int64_t>(whole); w > 0; w /= 10)
        cut *= 10;
    return negative ? -(digits % cut) : digits % cut;
}

bool JoinedGlyphRun::add(QPointF origin, const QGlyphRun& run)
{
    if (run.overline() || run.underline() || run.strikeOut())
        return false;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || glyphs.size() != positions.size())
        return false;
    // Where the painter would put each glyph, once: every rule below asks.
    xs_.clear();
    const int y = fixed((origin + positions.front()).y());
    for (const QPointF& p : positions) {
        const QPointF at = origin + p;
        if (fixed(at.y()) != y)
            return false;
        xs_.push_back(fixed(at.x()));
    }
    const int x = xs_.front();
    const std::int64_t cut = cutWhenWritten(real(x));
    if (cut < 0)
        return false;
    if (glyphs_.isEmpty()) {
        font_ = run.rawFont();
        flags_ = run.flags();
        space_ = spaceOf(font_);
        cut_ = cut;
        y_ = y;
    } else {
        const QRawFont font = run.rawFont();
        if (!(font == font_) || run.flags() != flags_ || y != y_ || onWholeUnit(xs_))
            return false;
        // Joined, the text is placed by the run's cut instead of its own;
        // off the quarter units that moves no glyph across a pixel's
        // quarter.
        if (cut != cut_ && (std::abs(cut - cut_) > MostCutApart || onQuarterUnit(xs_)))
            return false;
        if (!bridge(x))
            return false;
    }
    glyphs_.append(glyphs);
    for (const int glyphX : xs_)
        positions_.append(QPointF(real(glyphX), real(y)));
    lastX_ = xs_.back();
    return true;
}

quint32 JoinedGlyphRun::spaceOf(const QRawFont& font)
{
    for (const auto& [known, space] : spaces_)
        if (known == font)
            return space;
    spaces_.emplace_back(font, inklessSpace(font));
    return spaces_.back().second;
}

// Space glyphs from the last glyph towards `toX` until the step to it is
// written exactly; false if that takes a space the font does not have.
// Mostly one, just short of 1,000 units before `toX`: a gap the engine
// cuts is an odd number of 1/64 units, as that step is, so the step from
// the last glyph to the space is a whole number of 1/32 units, written
// exactly up to 10,000 units.
bool JoinedGlyphRun::bridge(int toX)
{
    int at = lastX_;
    while (cutWhenWritten(real(toX) - real(at)) != 0) {
        if (space_ == 0)
            return false;
        const int direction = toX > at ? 1 : -1;
        const int beforeText = toX - direction * LongestExactStep;
        const bool reachable = (beforeText - at) * direction > 0 && cutWhenWritten(real(beforeText) - real(at)) == 0;
        at = reachable ? beforeText : at + direction * LongestExactStep;
        glyphs_.append(space_);
        positions_.append(QPointF(real(at), real(y_)));
    }
    lastX_ = at;
    return true;
}

void JoinedGlyphRun::draw(QPainter& painter)
{
    if (glyphs_.isEmpty())
        return;
    {
        QGlyphRun run;
        run.setRawFont(font_);
        run.setFlags(flags_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        // At the origin the painter adds nothing: each glyph stays on its point.
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    clear(); // the lists are ours alone again and keep their room
}

void JoinedGlyphRun::clear()
{
    glyphs_.clear();
    positions_.clear();
}

} // namespace zelsap
