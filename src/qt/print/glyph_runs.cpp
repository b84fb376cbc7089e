#include "qt/print/glyph_runs.h"

#include <QPaintDevice>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>

namespace zelsap {

namespace {

// Enough for every amount and name of a few pages; the bound keeps memory
// flat over a run of any length.
constexpr qsizetype MaxTexts = 4096;

bool drawnAsLaidOut(const QFont& font, const QString& text)
{
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
    });
}

} // namespace

GlyphRuns::GlyphRuns(QPaintDevice& device, Qt::LayoutDirection direction) : device_(device), direction_(direction) {}

const GlyphRuns::Shaped* GlyphRuns::shaped(const QFont& font, const QString& text)
{
    auto f = std::find_if(fonts_.begin(), fonts_.end(), [&](const FontTexts& e) { return e.font == font; });
    if (f == fonts_.end())
        f = fonts_.insert(fonts_.end(), FontTexts{font, {}});
    if (const auto found = f->texts.constFind(text); found != f->texts.constEnd())
        return &found.value();
    // Only texts laid out are kept: a text found needs no second look.
    if (!drawnAsLaidOut(font, text))
        return nullptr;
    if (f->texts.size() >= MaxTexts)
        f->texts.clear();

    QTextLayout layout(text, font, &device_);
    QTextOption option;
    option.setTextDirection(direction_);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Shaped s;
    if (line.isValid()) {
        s.runs = line.glyphRuns();
        s.ascent = line.ascent();
    }
    return &f->texts.insert(text, std::move(s)).value();
}

} // namespace zelsap
