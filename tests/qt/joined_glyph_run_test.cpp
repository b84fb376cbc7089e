// The texts of a line joined into one glyph run look and read exactly as
// each text drawn on its own.
#include "qt/support/run_tool.h"

#include "qt/print/glyph_runs.h"
#include "qt/print/joined_glyph_run.h"
#include "qt/print/page_sink.h"
#include "support/files.h"

#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

TEST(JoinedGlyphRun, KnowsWhatThePdfEngineCutsOff)
{
    struct Fall {
        double value;
        std::int64_t cut; // 10^-9
    };
    const std::vector<Fall> faelle = {
        {425.1875, 0},        {999.984375, 0},        {1421.65625, 0},       {1421.671875, 5000},
        {-1421.671875, -5000}, {9999.984375, 5000},   {12345.015625, 25000}, {12345.0625, 0},
        {0, 0},               {0.015625, 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(cutWhenWritten(f.value), f.cut) << f.value;
}

// A protocol-like page set: per line a label at the left, amounts in
// columns some millimetres to a hand apart (gaps under and over 1,000 device
// units), starts that the engine writes exactly and ones it cuts, bold
// lines, an underlined text, glyphs from a fallback font, empty texts, rules
// and page breaks.
void draw(PageSink& sink)
{
    QFont normal("Arial Narrow");
    normal.setPointSizeF(9);
    normal.setKerning(false);
    QFont fett = normal;
    fett.setBold(true);
    QFont unterstrichen = normal;
    unterstrichen.setUnderline(true);
    sink.begin();
    for (int seite = 0; seite < 2; ++seite) {
        if (seite > 0)
            sink.newPage();
        for (int zeile = 0; zeile < 60; ++zeile) {
            const QFont& font = zeile % 7 == 3 ? fett : normal;
            const double y = 10 + zeile * 4.1;
            sink.text(font, QRectF(2 + zeile * 0.013, y, 0, 0), "Top " + std::to_string(zeile) + " Müller");
            constexpr double Columns[] = {31.7, 41.0, 72.4, 81.7, 113.1, 138.9, 170.3};
            for (int spalte = 0; spalte < 7; ++spalte) {
                const double x = Columns[spalte] + zeile * 0.0371;
                std::string text = std::to_string(zeile * 137 % 9000 + spalte) + "," + std::to_string(10 + spalte);
                if (zeile % 11 == 5 && spalte == 2)
                    text = "漢字 €";
                if (zeile % 13 == 6 && spalte == 4)
                    text.clear();
                sink.text(zeile % 17 == 8 && spalte == 5 ? unterstrichen : font, QRectF(x, y, 0, 0), text);
            }
            if (zeile % 10 == 9)
                sink.line(0, 190, y + 3.9);
        }
    }
    sink.finish();
}

// The words of `pdftotext -bbox`: each one's box as the reader computes it
// from its glyphs' positions (points, six decimals) and its text.
struct WordBox {
    double box[4]; // xMin yMin xMax yMax
    std::string text;
};

std::vector<WordBox> wordBoxes(const std::string& pdf)
{
    const ToolResult boxes = runTool({"pdftotext", "-bbox", pdf, "-"});
    EXPECT_EQ(boxes.exitCode, 0) << boxes.output;
    std::vector<WordBox> words;
    const std::string& out = boxes.output;
    for (std::size_t from = 0; (from = out.find("<word ", from)) != std::string::npos;) {
        WordBox w{};
        std::size_t at = from;
        for (double& v : w.box) {
            at = out.find("=\"", at) + 2;
            v = std::stod(out.substr(at, out.find('"', at) - at));
        }
        const std::size_t text = out.find('>', at) + 1;
        from = out.find("</word>", text);
        w.text = out.substr(text, from - text);
        words.push_back(std::move(w));
    }
    return words;
}

TEST(JoinedGlyphRun, PagesLookAndReadAsWithEachTextOnItsOwn)
{
    const std::string dir = freshProcessFolder("joined_glyph_run").string();
    for (const auto& [name, texts] : {std::pair{"einzeln", PdfPages::Texts::EachOnItsOwn},
                                      std::pair{"verbunden", PdfPages::Texts::JoinedPerLine}}) {
        auto sink = makePdfSink(dir + "/" + name + ".pdf", {}, nullptr, texts);
        draw(*sink);
        ASSERT_EQ(runTool({"pdftoppm", "-r", "100", "-gray", dir + "/" + name + ".pdf", dir + "/" + name}).exitCode,
                  0);
    }
    EXPECT_LT(fs::file_size(dir + "/verbunden.pdf"), fs::file_size(dir + "/einzeln.pdf"));
    for (const char* seite : {"-1.pgm", "-2.pgm"}) {
        const std::string a = fileBytes(dir + "/einzeln" + seite);
        ASSERT_FALSE(a.empty()) << seite;
        EXPECT_TRUE(a == fileBytes(dir + "/verbunden" + seite)) << "Seite " << seite << " sieht anders aus";
    }
    for (const char* modus : {"-layout", "-raw"}) {
        const ToolResult einzeln = runTool({"pdftotext", modus, dir + "/einzeln.pdf", "-"});
        ASSERT_EQ(einzeln.exitCode, 0) << einzeln.output;
        EXPECT_NE(einzeln.output.find("Müller"), std::string::npos);
        EXPECT_TRUE(runTool({"pdftotext", modus, dir + "/verbunden.pdf", "-"}).output == einzeln.output) << modus;
    }
    // The pixels hide a glyph moved by less than their grid: each word's box
    // must be the same up to the rounding of its printed sixth decimal (a
    // pixel at 600 dpi is 0.12 pt).
    const std::vector<WordBox> einzeln = wordBoxes(dir + "/einzeln.pdf");
    ASSERT_GT(einzeln.size(), 500u);
    const std::vector<WordBox> connected = wordBoxes(dir + "/verbunden.pdf");
    ASSERT_EQ(connected.size(), einzeln.size());
    for (std::size_t i = 0; i < einzeln.size(); ++i) {
        EXPECT_EQ(connected[i].text, einzeln[i].text) << "Wort " << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(connected[i].box[k], einzeln[i].box[k], 2e-6) << "Wort " << i << " " << einzeln[i].text;
    }
}

// Which texts join: the glyph runs as the protocol's pages shape them.
TEST(JoinedGlyphRun, JoinsOnlyWhereNoGlyphMoves)
{
    const std::string dir = freshProcessFolder("joined_glyph_run_rules").string();
    QPdfWriter writer(QString::fromStdString(dir + "/leer.pdf"));
    setUpProtocolPage(writer);
    GlyphRuns runs(writer);
    QFont font("Arial Narrow");
    font.setPointSizeF(9);
    QFont fett = font;
    fett.setBold(true);
    const QGlyphRun zahl = runs.shaped(font, "1.234,56")->runs.front();
    const QGlyphRun fettZahl = runs.shaped(fett, "1.234,56")->runs.front();
    // Starts in device units, with the cut they are written with.
    const double genau = 1421.65625;      // exact
    const double geschnitten = 1421.671875; // cut by 0.000005
    struct Fall {
        const char* was;
        QPointF erster, zweiter;
        const QGlyphRun* zweiterLauf;
        bool connected;
    };
    const std::vector<Fall> faelle = {
        {"both exact, close", {genau, 500}, {genau + 900, 500}, &zahl, true},
        {"both exact, a hand apart", {genau, 500}, {genau + 6000.5, 500}, &zahl, true},
        {"both cut alike", {geschnitten, 500}, {geschnitten + 3000, 500}, &zahl, true},
        {"exact, then cut", {genau, 500}, {geschnitten + 3000.03125, 500}, &zahl, true},
        {"exact, then cut with its fifth glyph on a quarter unit", {genau, 500}, {geschnitten + 3000, 500}, &zahl,
         false},
        {"cut, then exact", {geschnitten, 500}, {genau + 3000, 500}, &zahl, true},
        {"cut by far more, then exact", {12345.015625, 500}, {13245.0625, 500}, &zahl, false},
        {"another baseline", {genau, 500}, {genau + 900, 501}, &zahl, false},
        {"another font", {genau, 500}, {genau + 900, 500}, &fettZahl, false},
        {"a glyph on a whole device unit", {genau, 500}, {2000, 500}, &zahl, false},
    };
    for (const Fall& f : faelle) {
        JoinedGlyphRun joined;
        ASSERT_TRUE(joined.add(f.erster, zahl)) << f.was;
        EXPECT_EQ(joined.add(f.zweiter, *f.zweiterLauf), f.connected) << f.was;
    }
}

} // namespace
} // namespace zelsap::test
