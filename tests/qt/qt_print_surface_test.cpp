/*
 * Draws protocol and invoice headers through QtFrame onto PDF print surfaces and checks both the
 * draw operations the surface records and the finished PDF as pdftotext and pdffonts read it back.
 * The checks cover column alignment, text measured in its own font whatever came before, embedded
 * faces and positions on paper in millimetres from the printable area. Other tests check that a
 * document becomes a file only at endDoc, while killDoc, destruction without endDoc or a failed
 * write leave an earlier file at the same path as it was.
 */
#include "qt/support/qt_frame.h"
#include "qt/support/run_tool.h"

#include "qt/print/page_sink.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include <sys/stat.h>

namespace zelsap::test {
namespace {

namespace fs = std::filesystem;

// Points per millimetre, about 2.835, for turning the layout's millimetres into pdftotext's point
// coordinates.
constexpr double PtPerMm = 72 / 25.4;

// Word boxes of page 1 as pdftotext reports them, in points.
struct Box {
    // Measured from the page's top left corner, so yMin grows downwards the page.
    double xMin, yMin, xMax, yMax;
};

// Runs pdftotext on page 1 only and parses every word element; a multimap keeps words that occur
// more than once instead of dropping them.
std::multimap<std::string, Box> wordBoxes(const std::string& pdf)
{
    auto result = runTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
    std::multimap<std::string, Box> boxes;
    std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(result.output.begin(), result.output.end(), word), end; it != end; ++it) {
        const auto& m = *it;
        boxes.emplace(m[5].str(), Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return boxes;
}

void printHeaderAndLines(QtFrame& f, int pages)
{
    for (int page = 0; page < pages; ++page) {
        f.frame.SeitenwechselPruefen();
        f.frame.DruckText("0012", Currency::fromUnits(0), "GL");
        f.frame.DruckText("Miete", Currency::fromUnits(15));
        f.frame.TrennlinieVoll();
        f.surface.setCurrentY(261);
    }
}

TEST(QtPrintSurface, HeaderWithRealFontsIsAlignedToItsColumns)
{
    // Runs once with the installed fonts, where Arial Narrow resolves, and once with a list that
    // lacks it, where the header falls back to Times New Roman.
    for (bool arialNarrow : {true, false}) {
        SCOPED_TRACE(arialNarrow ? "Arial Narrow" : "Times New Roman");
        const FixedFontList withoutNarrow({"DejaVu Sans", "Liberation Serif"});
        const QtFontList installed;
        QtFrame f(freshProcessFolder("header").string() + "/header.pdf",
                  arialNarrow ? static_cast<const FontList&>(installed) : withoutNarrow);
        f.frame.SeitenwechselPruefen();

        const std::string font = arialNarrow ? "Arial Narrow" : "Times New Roman";
        EXPECT_TRUE(f.errors.entries.empty());
        // The line height is that of the face at 9 pt (about 1.15 em).
        EXPECT_NEAR(f.state.gLinesHeight.toDouble(), 9 * 1.15 / 72 * 25.4, 0.1);

        const auto& title = f.surface.find("Protokoll zum SAP-Export  per  03.2026");
        EXPECT_EQ(title.fontName, font);
        EXPECT_DOUBLE_EQ(title.fontSize, 12);
        EXPECT_TRUE(title.bold);
        EXPECT_DOUBLE_EQ(title.x, 0);

        struct RightEdge {
            const char* text;
            double edge;
        } edges[] = {{"Seite:  1", 185},  {"Objekt-Nr:  00105", 185}, {"Netto", 72},
                     {"Personalnr", 98},  {"SAP-Nr", 115},             {"Abzugsmonat", 140},
                     {"aktiv/passiv", 160}, {"exportiert", 185}};
        for (const auto& e : edges) {
            const auto& op = f.surface.find(e.text);
            // These headings are right-aligned, so their right edge, not their start, must sit at
            // the column's millimetre position, whichever face measured them.
            EXPECT_NEAR(op.right(), e.edge, 1e-3) << e.text;
            EXPECT_GT(op.width, 3) << e.text;
            EXPECT_EQ(op.fontName, font);
            EXPECT_DOUBLE_EQ(op.fontSize, 9);
        }
        const auto& address = f.surface.find("Hauptplatz 7,  8010 Graz");
        // The address starts 4 mm after the end of the label "Liegenschaft:", so it moves with
        // that label's measured width in each face.
        EXPECT_NEAR(address.x, f.surface.find("Liegenschaft:").width + 4, 1e-3);
        EXPECT_TRUE(address.underline);
        EXPECT_DOUBLE_EQ(address.fontSize, 11);
        EXPECT_NEAR(f.surface.find("Bn").x, f.surface.find("Be-Nr").width + 0.75, 1e-3);
        // Ends the document without writing it, since only the recorded operations are checked
        // here.
        f.surface.killDoc();
    }
}

TEST(QtPrintSurface, MeasuresEveryTextInItsOwnFontHoweverTheFontsAlternate)
{
    struct Font {
        double size;
        bool bold, underline;
    };
    // Five font states that differ in size, weight or underline; all use Arial Narrow.
    const Font fonts[] = {{9, false, false}, {9, true, false}, {11, true, false}, {9, false, true}, {12, false, false}};
    const char* const texts[] = {"Hauptmietzins", "1.234,56", "aktiv", "Seite:  12"};
    auto setFont = [](PrintSurface& s, const Font& font) {
        s.setFontName("Arial Narrow");
        s.setFontSize(font.size);
        s.setFontBold(font.bold);
        s.setFontUnderline(font.underline);
    };
    const std::string dir = freshProcessFolder("widths").string();
    // Each width as a surface that never measured anything else finds it.
    std::map<std::pair<int, std::string>, double> alone;
    for (int f = 0; f < 5; ++f)
        for (const char* text : texts) {
            auto fresh = QtPrintSurface::pdf(dir + "/fresh.pdf");
            setFont(*fresh, fonts[f]);
            alone[{f, text}] = fresh->textWidth(text);
        }
    auto surface = QtPrintSurface::pdf(dir + "/mixed.pdf");
    for (int round = 0; round < 3; ++round)
        for (const char* text : texts)
            for (int f = 0; f < 5; ++f) {
                // (f + round) % 5 rotates the order each round (round 1 goes 1, 2, 3, 4, 0), so
                // every font is measured right after a different predecessor; a width left from
                // the previous font would then show as a mismatch.
                setFont(*surface, fonts[(f + round) % 5]);
                EXPECT_DOUBLE_EQ(surface->textWidth(text), (alone[{(f + round) % 5, text}])) << text << " " << f;
            }
    // The reference widths must also differ as the fonts do: bold wider than regular, 11 pt bold
    // wider than 9 pt bold.
    const double regular = alone[{0, "Hauptmietzins"}];
    const double bold = alone[{1, "Hauptmietzins"}];
    const double larger = alone[{2, "Hauptmietzins"}];
    EXPECT_GT(bold, regular);
    EXPECT_GT(larger, bold);
}

TEST(QtPrintSurface, PdfHoldsTheHeaderWithEmbeddedFontsWhereTheLayoutPutsIt)
{
    const std::string dir = freshProcessFolder("pdf_header").string();
    const std::string pdf = dir + "/protokoll.pdf";
    {
        QtFrame f(pdf);
        printHeaderAndLines(f, 2);
        // Before endDoc nothing is at the path yet; the pages go elsewhere until the document
        // ends.
        EXPECT_FALSE(fs::exists(pdf)) << "the file appears only when the document ends";
        f.surface.endDoc();
    }
    ASSERT_TRUE(fs::exists(pdf));
    // The folder holds only the PDF, so no scratch file outlives endDoc.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no scratch file left";
    // umask can only be read by setting it, so it is set to 0 and put back at once; the finished
    // PDF must then have 0666 less that mask, as any new file does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(pdf).permissions()), 0666 & ~mask) << "as any new file";

    auto text = runTool({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output;
    for (const char* expected : {"Protokoll zum SAP-Export per 03.2026", "Datum: 02.04.2026", "Seite: 1",
                                 "Seite: 2", "Wohnbau Muster GmbH", "A-1010 Wien", "Liegenschaft:",
                                 "Hauptplatz 7, 8010 Graz", "Objekt-Nr: 00105", "Tür", "exportiert"}) {
        // pdftotext -layout pads columns with runs of spaces, so the runs are squeezed to one
        // before searching for phrases that have single spaces.
        std::string squeezed = std::regex_replace(text.output, std::regex(" +"), " ");
        EXPECT_NE(squeezed.find(expected), std::string::npos) << expected;
    }

    auto fonts = runTool({"pdffonts", pdf});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
    EXPECT_NE(fonts.output.find("LiberationSansNarrow"), std::string::npos) << fonts.output;
    std::istringstream lines(fonts.output);
    std::string line;
    int fontLines = 0;
    while (std::getline(lines, line)) {
        if (line.find("Liberation") == std::string::npos)
            continue;
        ++fontLines;
        // pdffonts prints "yes" in its embedded column for a face carried in the file.
        EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
    }
    // Regular and bold each give a pdffonts line, so at least two Liberation lines are expected.
    EXPECT_GE(fontLines, 2) << "regular and bold faces";

    // Positions on paper: printable area 6 mm in, the origin 9 mm further right.
    auto boxes = wordBoxes(pdf);
    ASSERT_TRUE(boxes.count("exportiert"));
    // 6 mm printable margin plus the 9 mm origin offset plus the 185 mm column: 200 mm is about
    // 566.9 pt, with 0.3 pt allowed.
    EXPECT_NEAR(boxes.find("exportiert")->second.xMax, (6 + 9 + 185) * PtPerMm, 0.3);
    EXPECT_NEAR(boxes.find("Netto")->second.xMax, (6 + 9 + 72) * PtPerMm, 0.3);
    EXPECT_NEAR(boxes.find("Protokoll")->second.xMin, (6 + 9) * PtPerMm, 0.3);
    EXPECT_NEAR(boxes.find("Datum:")->second.xMin, (6 + 9 + 132) * PtPerMm, 0.3);
    EXPECT_NEAR(boxes.find("Miete")->second.xMin, (6 + 9 + 15) * PtPerMm, 0.3);
    // The title's top lies one line height + 1 mm below the printable area's top.
    const double lineHeight = 9 * 1.15 / 72 * 25.4;
    // With a line height of 3.65 mm the expected top is (6 + 3.65 + 1) × 2.835, about 30.2 pt; 1.5
    // pt allows for the ascent pdftotext reports.
    EXPECT_NEAR(boxes.find("Protokoll")->second.yMin, (6 + lineHeight + 1) * PtPerMm, 1.5);
}

TEST(QtPrintSurface, InvoiceBlockOnPaperHasTheClientFlushRightAt175)
{
    const std::string pdf = freshProcessFolder("pdf_invoice").string() + "/duplikat.pdf";
    {
        QtFrame f(pdf);
        // A duplicate invoice for a period range with the client's name, postcode, town and UID,
        // so the header prints the invoice block.
        f.header.duplicate = true;
        f.header.option = PeriodOption::PeriodRange;
        f.header.objectData.Objrename = "Hausverwaltung Nord";
        f.header.objectData.ObjRepost = "8020";
        f.header.objectData.Objreort = "Graz";
        f.header.objectData.ObjUID = "ATU12345678";
        f.frame.SeitenwechselPruefen();
        f.surface.endDoc();
    }
    auto boxes = wordBoxes(pdf);
    ASSERT_TRUE(boxes.count("RECHNUNGSDUPLIKAT"));
    EXPECT_TRUE(boxes.count("01.2026"));
    EXPECT_NEAR(boxes.find("Hausverwaltung")->second.xMin, (6 + 9) * PtPerMm, 0.3);
    // The UID value follows its label within 3 pt, whatever the label's measured width.
    EXPECT_NEAR(boxes.find("ATU12345678")->second.xMin, boxes.find("UID:")->second.xMax, 3.0);
    // The last word of each line of the right-hand block must end at 175 mm, that is (6 + 9 + 175)
    // mm ≈ 538.6 pt.
    for (const char* lastWord : {"GmbH", "Personalabteilung", "Lohnverrechnung", "Wien"})
        EXPECT_NEAR(boxes.find(lastWord)->second.xMax, (6 + 9 + 175) * PtPerMm, 0.3) << lastWord;
}

TEST(QtPrintSurface, KillDocLeavesNoFileAndKeepsAnEarlierOne)
{
    const std::string dir = freshProcessFolder("pdf_kill").string();
    const std::string pdf = dir + "/protokoll.pdf";
    {
        QtFrame f(pdf);
        printHeaderAndLines(f, 2);
        f.surface.killDoc();
        // After killDoc the device must have no open document left.
        EXPECT_FALSE(f.device->documentOpen());
    }
    // Neither the PDF nor a scratch file remains.
    EXPECT_TRUE(fs::is_empty(dir));

    { std::ofstream(pdf) << "voriger Monat"; }
    {
        // The surface is destroyed at the end of this block with pages drawn and no endDoc.
        QtFrame f(pdf);
        printHeaderAndLines(f, 2);
    }  // a surface destroyed without EndDoc discards its document as well
    std::string content = fileBytes(pdf);
    // The file from before is byte for byte unchanged and still the only entry of the folder.
    EXPECT_EQ(content, "voriger Monat");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(QtPrintSurface, FailedWriteStopsTheRunAndKeepsAnEarlierFile)
{
    const std::string dir = freshProcessFolder("pdf_voll").string();
    const std::string pdf = dir + "/protokoll.pdf";
    // Checks that the older file kept its bytes and that nothing else, scratch file included, is
    // in the folder.
    const auto earlierKept = [&] {
        EXPECT_EQ(fileBytes(pdf), "voriger Monat");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    };
    { std::ofstream(pdf) << "voriger Monat"; }
    // Returns true when the output throws RuntimeError, and then also checks that it stops the run
    // with number 57; returns false when the output finishes normally. Other exceptions pass
    // through.
    const auto expectStop = [](const std::function<void()>& output) {
        try {
            output();
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.stopsRun());
            EXPECT_EQ(e.number(), 57);
            return true;
        }
        return false;
    };
    // In the middle of the document: the output after the failed write stops,
    // and so does every later one.
    {
        WriteFaults faults(1);
        // The frame writes through faults.wrapper(), the wrapper from WriteFaults(1).
        QtFrame f(pdf, QtFontList(), faults.wrapper());
        bool stopped = false;
        for (int page = 0; page < 2000 && !stopped; ++page)
            stopped = expectStop([&] {
                f.surface.print("0012 Miete 1.234,56 ja", PrintSurface::LineEnd::EndLine);
                f.surface.newPage();
            });
        EXPECT_TRUE(stopped);
        // Once stopped, the surface keeps refusing: the next newPage must stop the run again.
        EXPECT_TRUE(expectStop([&] { f.surface.newPage(); }));
        f.surface.killDoc();
        earlierKept();
    }
    // At the end of the document.
    {
        WriteFaults faults(1);
        QtFrame f(pdf, QtFontList(), faults.wrapper());
        printHeaderAndLines(f, 2);
        // Here the pages draw without error and it is endDoc that must stop the run, still leaving
        // the older file as it was.
        EXPECT_TRUE(expectStop([&] { f.surface.endDoc(); }));
        earlierKept();
    }
}

} // namespace
} // namespace zelsap::test
