// Cached glyph runs put on the page what drawText puts there.
#include "qt/support/run_tool.h"

#include "qt/print/glyph_runs.h"
#include "support/files.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

struct Line {
    QFont font;
    QString text;
};

// Protocol fonts and texts, with what they hold at their edges: umlauts and
// the euro sign, ligature candidates, kerning pairs, characters the font
// lacks (drawn from another font), a text with a line break, an empty one.
std::vector<Line> lines()
{
    QFont normal("Arial Narrow");
    normal.setPointSizeF(9);
    QFont bold = normal;
    bold.setBold(true);
    QFont underlined = normal;
    underlined.setUnderline(true);
    QFont gross("Arial Narrow");
    gross.setPointSizeF(12);
    std::vector<Line> z;
    for (const QFont& font : {normal, bold, underlined, gross})
        for (const char* text : {"Liegenschaft: Praterstraße 1, 1010 Wien", "Müller & Söhne, Österreich", "1.234,56 €",
                                 "Objekt gesamt:", "offizielle Auflage AV To Wa", "Ω ≠ → 漢字 ✓", "47\r\n12", "",
                                 "  350,00 "})
            z.push_back({font, QString::fromUtf8(text)});
    return z;
}

// Draws every line at its top-left corner, through `draw`, into a PDF file.
void draw(const std::string& pdf, const std::function<void(QPainter&, QPointF, const Line&)>& draw)
{
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    double y = 500;
    for (int page = 0; page < 2; ++page) {
        if (page > 0)
            writer.newPage();
        for (const Line& z : lines()) {
            draw(painter, QPointF(400 + page * 37.5, y), z);
            y += 400;
        }
        y = 700.25;
    }
}

TEST(GlyphRuns, PutTheSameGlyphsAtTheSamePlacesAsDrawText)
{
    const std::string dir = freshProcessFolder("glyph_runs").string();
    draw(dir + "/text.pdf", [](QPainter& p, QPointF topLeft, const Line& z) {
        p.setFont(z.font);
        p.drawText(topLeft + QPointF(0, QFontMetricsF(z.font, p.device()).ascent()), z.text);
    });
    std::unique_ptr<GlyphRuns> runs;
    int asText = 0;
    draw(dir + "/runs.pdf", [&](QPainter& p, QPointF topLeft, const Line& z) {
        if (!runs)
            runs = std::make_unique<GlyphRuns>(*p.device());
        const QPointF baseline = topLeft + QPointF(0, QFontMetricsF(z.font, p.device()).ascent());
        // Twice: the second time the text comes from the cache.
        for (int times = 0; times < 2; ++times) {
            if (const GlyphRuns::Shaped* s = runs->shaped(z.font, z.text)) {
                if (times == 1)
                    for (const QGlyphRun& run : s->runs)
                        p.drawGlyphRun(baseline - QPointF(0, s->ascent), run);
            } else if (times == 1) {
                ++asText;
                p.setFont(z.font);
                p.drawText(baseline, z.text);
            }
        }
    });
    // On each page every text of the underlined font, and the line break in
    // each of the other three.
    EXPECT_EQ(asText, 2 * (9 + 3));

    const ToolResult text = runTool({"pdftotext", "-layout", dir + "/text.pdf", "-"});
    const ToolResult glyphen = runTool({"pdftotext", "-layout", dir + "/runs.pdf", "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("Müller & Söhne"), std::string::npos) << text.output;
    EXPECT_EQ(glyphen.output, text.output);
    // Every word in the same box, to a millionth of a point.
    const auto words = [&](const std::string& name) {
        const std::string out = runTool({"pdftotext", "-bbox", dir + "/" + name + ".pdf", "-"}).output;
        return out.substr(std::min(out.find("<page"), out.size()));
    };
    EXPECT_FALSE(words("text").empty());
    EXPECT_EQ(words("runs"), words("text"));

    for (const char* name : {"text", "runs"})
        ASSERT_EQ(runTool({"pdftoppm", "-r", "200", "-gray", dir + "/" + name + ".pdf", dir + "/" + name}).exitCode,
                  0);
    for (const char* page : {"-1.pgm", "-2.pgm"}) {
        const std::string a = fileBytes(dir + "/text" + page);
        ASSERT_FALSE(a.empty()) << page;
        EXPECT_TRUE(a == fileBytes(dir + "/runs" + page)) << "Seite " << page << " sieht anders aus";
    }
}

} // namespace
} // namespace zelsap::test
