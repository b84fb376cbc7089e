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
    const std::vector<Fall> cases = {
        {425.1875, 0},        {999.984375, 0},        {1421.65625, 0},       {1421.671875, 5000},
        {-1421.671875, -5000}, {9999.984375, 5000},   {12345.015625, 25000}, {12345.0625, 0},
        {0, 0},               {0.015625, 0},
    };
    for (const Fall& f : cases)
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
    QFont bold = normal;
    bold.setBold(true);
    QFont underlined = normal;
    underlined.setUnderline(true);
    sink.begin();
    for (int page = 0; page < 2; ++page) {
        if (page > 0)
            sink.newPage();
        for (int line = 0; line < 60; ++line) {
            const QFont& font = line % 7 == 3 ? bold : normal;
            const double y = 10 + line * 4.1;
            sink.text(font, QRectF(2 + line * 0.013, y, 0, 0), "Top " + std::to_string(line) + " Müller");
            constexpr double Columns[] = {31.7, 41.0, 72.4, 81.7, 113.1, 138.9, 170.3};
            for (int column = 0; column < 7; ++column) {
                const double x = Columns[column] + line * 0.0371;
                std::string text = std::to_string(line * 137 % 9000 + column) + "," + std::to_string(10 + column);
                if (line % 11 == 5 && column == 2)
                    text = "漢字 €";
                if (line % 13 == 6 && column == 4)
                    text.clear();
                sink.text(line % 17 == 8 && column == 5 ? underlined : font, QRectF(x, y, 0, 0), text);
            }
            if (line % 10 == 9)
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
    for (const char* page : {"-1.pgm", "-2.pgm"}) {
        const std::string a = fileBytes(dir + "/einzeln" + page);
        ASSERT_FALSE(a.empty()) << page;
        EXPECT_TRUE(a == fileBytes(dir + "/verbunden" + page)) << "Seite " << page << " sieht anders aus";
    }
    for (const char* mode : {"-layout", "-raw"}) {
        const ToolResult single = runTool({"pdftotext", mode, dir + "/einzeln.pdf", "-"});
        ASSERT_EQ(single.exitCode, 0) << single.output;
        EXPECT_NE(single.output.find("Müller"), std::string::npos);
        EXPECT_TRUE(runTool({"pdftotext", mode, dir + "/verbunden.pdf", "-"}).output == single.output) << mode;
    }
    // The pixels hide a glyph moved by less than their grid: each word's box
    // must be the same up to the rounding of its printed sixth decimal (a
    // pixel at 600 dpi is 0.12 pt).
    const std::vector<WordBox> single = wordBoxes(dir + "/einzeln.pdf");
    ASSERT_GT(single.size(), 500u);
    const std::vector<WordBox> connected = wordBoxes(dir + "/verbunden.pdf");
    ASSERT_EQ(connected.size(), single.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(connected[i].text, single[i].text) << "Wort " << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(connected[i].box[k], single[i].box[k], 2e-6) << "Wort " << i << " " << single[i].text;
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
    QFont bold = font;
    bold.setBold(true);
    const QGlyphRun number = runs.shaped(font, "1.234,56")->runs.front();
    const QGlyphRun boldNumber = runs.shaped(bold, "1.234,56")->runs.front();
    // Starts in device units, with the cut they are written with.
    const double exact = 1421.65625;      // exact
    const double cut = 1421.671875; // cut by 0.000005
    struct Fall {
        const char* was;
        QPointF first, second;
        const QGlyphRun* secondRun;
        bool connected;
    };
    const std::vector<Fall> cases = {
        {"both exact, close", {exact, 500}, {exact + 900, 500}, &number, true},
        {"both exact, a hand apart", {exact, 500}, {exact + 6000.5, 500}, &number, true},
        {"both cut alike", {cut, 500}, {cut + 3000, 500}, &number, true},
        {"exact, then cut", {exact, 500}, {cut + 3000.03125, 500}, &number, true},
        {"exact, then cut with its fifth glyph on a quarter unit", {exact, 500}, {cut + 3000, 500}, &number,
         false},
        {"cut, then exact", {cut, 500}, {exact + 3000, 500}, &number, true},
        {"cut by far more, then exact", {12345.015625, 500}, {13245.0625, 500}, &number, false},
        {"another baseline", {exact, 500}, {exact + 900, 501}, &number, false},
        {"another font", {exact, 500}, {exact + 900, 500}, &boldNumber, false},
        {"a glyph on a whole device unit", {exact, 500}, {2000, 500}, &number, false},
    };
    for (const Fall& f : cases) {
        JoinedGlyphRun joined;
        ASSERT_TRUE(joined.add(f.first, number)) << f.was;
        EXPECT_EQ(joined.add(f.second, *f.secondRun), f.connected) << f.was;
    }
}

} // namespace
} // namespace zelsap::test
