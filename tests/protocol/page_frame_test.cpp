/*
 * Tests PageFrame through a FrameFixture whose fixed-metrics surface records every text, line and
 * page break with its position, page and font. SeitenwechselPruefen prints a page header at the
 * start of a run and whenever the current y has passed the limit. The header holds the title, date
 * and page number, then the client or invoice block, the property line and two rows of column
 * headings. Expected positions here are worked out from the line height and character widths.
 * Shared state decides whether a break happens and which continuation note follows the headings:
 * the page count, the heading-running and print-suppressed flags, and the kind of run.
 */
#include "protocol/support/frame_fixture.h"

#include "values/runtime_error.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

using Kind = RecordedOperation::Kind;

// One expected text; the font fields default to the body font: size 9, not bold, not underlined.
struct Expected {
    std::string text;
    double x;       // left edge, or right edge when `right` is set
    double y;
    bool right = false;
    bool bold = false;
    double size = 9;
    bool underline = false;
};

// Compares the expected texts with the first recorded texts in order and ignores any that follow,
// so a test may check just the start of a page.
void expectTexts(const std::vector<RecordedOperation>& actual, const std::vector<Expected>& expected)
{
    ASSERT_GE(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i) + ": " + expected[i].text);
        const auto& op = actual[i];
        EXPECT_EQ(op.text, expected[i].text);
        EXPECT_NEAR(expected[i].right ? op.right() : op.x, expected[i].x, 1e-3);
        EXPECT_NEAR(op.y, expected[i].y, 1e-3);
        EXPECT_EQ(op.bold, expected[i].bold);
        EXPECT_DOUBLE_EQ(op.fontSize, expected[i].size);
        EXPECT_EQ(op.underline, expected[i].underline);
    }
}

TEST(PageFrame, FirstCheckOfAnObjectPrintsTheHeaderWithTheClientBlock)
{
    FrameFixture f;
    f.frame.SeitenwechselPruefen();

    const double lh = FrameFixture::lh;
    // The property address starts 4 past the width of the 13-character label "Liegenschaft:", and
    // the tenant column starts 0.75 past the width of "Be-Nr".
    const double property = 13 * FixedMetricsSurface::charWidth(9, false);
    const double bn = 5 * FixedMetricsSurface::charWidth(9, false) + 0.75;
    double y = 1 + lh + 2 * lh;  // Datum line, two blank lines
    const double clientRows = y;
    // Six client lines and two blank lines follow; the property label sits at obj + 1, one below
    // the larger bold address.
    const double obj = clientRows + 6 * lh + 2 * lh - 1;
    // The two rows of column headings start after the property line and two blank lines.
    const double columns = obj + lh + 2 * lh;
    expectTexts(f.surface.texts(), {
        {"Protokoll zum SAP-Export  per  03.2026", 0, 0, false, true, 12},
        {"Datum: 02.04.2026", 132, 1},
        {"Seite:  1", 185, 1, true},
        {"", -9, 1 + lh},
        {"", -9, 1 + 2 * lh},
        {"Wohnbau Muster GmbH", 0, clientRows},
        {"Personalabteilung", 0, clientRows + lh},
        {"Lohnverrechnung", 0, clientRows + 2 * lh},
        {"", -9, clientRows + 3 * lh},
        {"Ringstraße 1", 0, clientRows + 4 * lh},
        {"A-1010 Wien", 0, clientRows + 5 * lh},
        {"", -9, clientRows + 6 * lh},
        {"", -9, clientRows + 7 * lh},
        {"Liegenschaft:", 0, obj + 1},
        {"Hauptplatz 7,  8010 Graz", property + 4, obj, false, true, 11, true},
        {"Objekt-Nr:  00105", 185, obj, true, true},
        {"", -9, obj + lh},
        {"", -9, obj + 2 * lh},
        {"Be-Nr", 0, columns},
        {"Bn", bn, columns},
        {"Tür", 15, columns},
        {"PostenNr", 0, columns + lh},
        {"Postenbezeichnung", 15, columns + lh},
        {"Netto", 72, columns + lh, true},
        {"Personalnr", 98, columns + lh, true},
        {"SAP-Nr", 115, columns + lh, true},
        {"Abzugsmonat", 140, columns + lh, true},
        {"aktiv/passiv", 160, columns + lh, true},
        {"exportiert", 185, columns + lh, true},
    });
    EXPECT_EQ(f.surface.texts().size(), 29u);
    // After the header the cursor sits one line below the second heading row, and the font is back
    // to regular size 9.
    EXPECT_NEAR(f.surface.currentY(), columns + 2 * lh, 1e-9);
    EXPECT_FALSE(f.surface.fontBold());
    EXPECT_FALSE(f.surface.fontUnderline());
    EXPECT_DOUBLE_EQ(f.surface.fontSize(), 9);
    EXPECT_FALSE(f.state.gHeadingRunning);
    // The tenant column's x is kept in shared state for the lines printed later.
    EXPECT_EQ(f.state.gTenantColumn, Currency::fromDouble(bn));
    // The first page of a run needs no page break.
    for (const auto& op : f.surface.operations())
        EXPECT_NE(op.kind, Kind::NewPage);
}

TEST(PageFrame, TitleFollowsPeriodOptionAndInvoiceDuplicate)
{
    struct Case {
        PeriodOption option;
        bool duplicate;
        const char* title;
    } cases[] = {
        {PeriodOption::Standard, false, "Protokoll zum SAP-Export  per  03.2026"},
        {PeriodOption::MonthSelection, false, "Protokoll zum SAP-Export  per Monatsauswahl 03.2026"},
        {PeriodOption::PeriodRange, false, "Protokoll zum SAP-Export    01.2026 - 03.2026"},
        {PeriodOption::Standard, true, "RECHNUNGSDUPLIKAT  per  03.2026"},
        {PeriodOption::PeriodRange, true, "RECHNUNGSDUPLIKAT    01.2026 - 03.2026"},
    };
    // Standard and month selection print "per" before the end period, and a period range prints
    // start and end; the duplicate flag swaps in the invoice duplicate title but keeps the period
    // part.
    for (const auto& c : cases) {
        FrameFixture f;
        f.header.option = c.option;
        f.header.duplicate = c.duplicate;
        f.frame.SeitenwechselPruefen();
        EXPECT_EQ(f.surface.printedTexts().front().text, c.title);
    }
}

TEST(PageFrame, ClientBlockLeavesOutAnEmptyThirdNameAndTheMissingCountry)
{
    struct Case {
        Variant name3;
        Variant nation;
        std::vector<std::string> lines;
    } cases[] = {
        {"Lohnverrechnung", "A",
         {"Wohnbau Muster GmbH", "Personalabteilung", "Lohnverrechnung", "", "Ringstraße 1", "A-1010 Wien"}},
        {"", "  ", {"Wohnbau Muster GmbH", "Personalabteilung", "", "Ringstraße 1", "1010 Wien"}},
        {"   ", Variant::null(), {"Wohnbau Muster GmbH", "Personalabteilung", "", "Ringstraße 1", "1010 Wien"}},
        {Variant::null(), "D", {"Wohnbau Muster GmbH", "Personalabteilung", "", "Ringstraße 1", "D-1010 Wien"}},
    };
    // An empty, blank or null third name drops its line, and a blank or null country drops the
    // prefix before the postcode; the blank line before the street stays in every case.
    for (const auto& c : cases) {
        FrameFixture f;
        f.header.clientData.MandName3 = c.name3;
        f.header.clientData.MandNation = c.nation;
        f.surface.setCurrentY(50);
        f.frame.MandantKopf();
        std::vector<std::string> lines;
        for (const auto& op : f.surface.texts()) {
            lines.push_back(op.text);
            EXPECT_TRUE(op.endsLine);
        }
        EXPECT_EQ(lines, c.lines);
        // Each line, the blank one included, moves y down one line height.
        EXPECT_NEAR(f.surface.currentY(), 50 + FrameFixture::lh * static_cast<double>(c.lines.size()), 1e-9);
    }
}

TEST(PageFrame, InvoiceBlockWithoutInvoiceAddressPutsTheClientAtFiveMillimetres)
{
    FrameFixture f;
    f.header.duplicate = true;
    f.header.clientData.MandName3 = Variant::null();
    // With the duplicate flag and no invoice address fields, the client block moves to x 5 and
    // drops its null third name.
    f.frame.SeitenwechselPruefen();

    auto texts = f.surface.texts();
    // Title, date, page, two blank lines, then the five lines of the block.
    std::vector<RecordedOperation> block(texts.begin() + 5, texts.begin() + 10);
    const std::vector<std::string> expected = {"Wohnbau Muster GmbH", "Personalabteilung", "",
                                               "Ringstraße 1", "A-1010 Wien"};
    for (std::size_t i = 0; i < block.size(); ++i) {
        EXPECT_EQ(block[i].text, expected[i]);
        EXPECT_NEAR(block[i].x, 5, 1e-9);
        EXPECT_TRUE(block[i].endsLine);
        EXPECT_NEAR(block[i].y, block[0].y + FrameFixture::lh * static_cast<double>(i), 1e-9);
    }
    EXPECT_EQ(texts[10].text, "");  // the two blank lines after the block
    EXPECT_EQ(texts[12].text, "Liegenschaft:");
}

TEST(PageFrame, InvoiceBlockWithInvoiceAddressAlignsTheClientToTheRight)
{
    FrameFixture f;
    f.header.duplicate = true;
    f.header.objectData.Objrename = "Hausverwaltung Nord";
    f.header.objectData.ObjRepost = "8020";
    f.header.objectData.Objreort = "Graz";
    f.header.objectData.ObjUID = "ATU12345678";
    f.header.clientData.MandName = "Wohnbau Muster GmbH  ";  // stored with trailing blanks
    f.header.clientData.MandName2 = "   ";
    // With any invoice address field there are two columns: the invoice address on the left and
    // the client block right-aligned at 175, row by row on the same y.
    f.frame.SeitenwechselPruefen();

    auto texts = f.surface.texts();
    std::vector<RecordedOperation> block(texts.begin() + 5, texts.begin() + 14);
    const double top = block[0].y;
    const double lh = FrameFixture::lh;
    // Only the right-hand text ends a row; the name keeps its trailing blanks, the blank second
    // name prints as an empty text, and the UID gets a "UID: " prefix.
    expectTexts(block, {
        {"Hausverwaltung Nord", 0, top},
        {"Wohnbau Muster GmbH  ", 175, top, true},
        {"", 175, top + lh, true},
        {"8020 Graz", 0, top + 2 * lh},
        {"Lohnverrechnung", 175, top + 2 * lh, true},
        {"UID: ATU12345678", 0, top + 3 * lh},
        {"Ringstraße 1", 175, top + 3 * lh, true},
        {"A-1010 Wien", 175, top + 4 * lh, true},
        {"", -9, top + 5 * lh},
    });
    EXPECT_FALSE(block[0].endsLine);
    EXPECT_TRUE(block[1].endsLine);
}

TEST(PageFrame, OneInvoiceFieldPresentIsEnoughForTheRightAlignedColumn)
{
    FrameFixture f;
    f.header.duplicate = true;
    f.header.objectData.Objrestr = "";  // empty but not missing
    f.frame.SeitenwechselPruefen();
    const auto& name = f.surface.find("Wohnbau Muster GmbH");
    // That alone is enough to put the client name's right edge at 175.
    EXPECT_NEAR(name.right(), 175, 1e-3);
}

TEST(PageFrame, ALineAtThePageLimitStaysOnThePage)
{
    FrameFixture f;
    f.frame.SeitenwechselPruefen();
    f.surface.clear();

    // A y of exactly 260 is still on the page, so nothing is recorded and y stays where it was.
    f.surface.setCurrentY(260);
    f.frame.SeitenwechselPruefen();
    EXPECT_TRUE(f.surface.operations().empty());
    EXPECT_DOUBLE_EQ(f.surface.currentY(), 260);

    // 260.1 is past the limit: a new page starts, and page 2's header restarts at y 1.
    f.surface.setCurrentY(260.1);
    f.frame.SeitenwechselPruefen();
    const auto& ops = f.surface.operations();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, Kind::NewPage);
    EXPECT_EQ(f.surface.find("Seite:  2").page, 2);
    EXPECT_EQ(f.surface.find("Seite:  2").y, 1);
    EXPECT_EQ(f.state.gPagesNo, 2);
}

TEST(PageFrame, PagesAreCountedPerObject)
{
    FrameFixture f;
    f.frame.SeitenwechselPruefen();
    // 270 forces a second page for object 00105; BeginObject after a new ObjNrText restarts the
    // count, so the third physical page is numbered 1.
    f.surface.setCurrentY(270);
    f.frame.SeitenwechselPruefen();
    f.state.ObjNrText = "00106";
    f.frame.BeginObject();
    f.frame.SeitenwechselPruefen();

    std::vector<std::pair<std::string, int>> pages;
    for (const auto& op : f.surface.printedTexts()) {
        if (op.text.starts_with("Seite:") || op.text.starts_with("Objekt-Nr:"))
            pages.emplace_back(op.text, op.page);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"Seite:  1", 1}, {"Objekt-Nr:  00105", 1},
        {"Seite:  2", 2}, {"Objekt-Nr:  00105", 2},
        {"Seite:  1", 3}, {"Objekt-Nr:  00106", 3},
    };
    EXPECT_EQ(pages, expected);
}

TEST(PageFrame, NoPageBreakWhileAHeaderRunsAndOverflowPastTheLastPageNumber)
{
    FrameFixture f;
    // While gHeadingRunning is set, not even the first page header is printed.
    f.state.gHeadingRunning = true;
    f.frame.SeitenwechselPruefen();
    EXPECT_TRUE(f.surface.operations().empty());

    f.state.gHeadingRunning = false;
    // 32767 is the last page number the count can hold; the next break raises Overflow and leaves
    // the count unchanged.
    f.state.gPagesNo = 32767;
    try {
        f.frame.SeitenwechselPruefen();
        FAIL() << "no overflow";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), vb_error::Overflow);
    }
    EXPECT_EQ(f.state.gPagesNo, 32767);
}

TEST(PageFrame, NothingMovesWhileOutputIsSuppressed)
{
    FrameFixture f;
    f.frame.SeitenwechselPruefen();
    f.surface.clear();
    f.surface.setCurrentX(12.5);
    f.surface.setCurrentY(270);
    // With output suppressed, none of these calls records anything, moves the cursor or counts a
    // page.
    f.state.gPrintSuppressed = true;

    f.frame.DruckText("Top 1", Currency::fromUnits(15), "GL");
    f.frame.DruckText("");
    f.frame.DruckTextRight("350,00", Currency::fromUnits(72));
    f.frame.DruckPosAnfang();
    f.frame.TrennlinieVoll();
    f.frame.TrennlinieText();
    f.frame.TrennlinieBetraege();
    f.frame.TrennlinieMitte();
    f.frame.TrennlinieRechts();
    f.frame.SeitenwechselPruefen();
    f.frame.FettAn();

    EXPECT_TRUE(f.surface.operations().empty());
    // Measuring still happens: gTextWidth holds the width of the last text measured, the six
    // characters of "350,00".
    EXPECT_EQ(f.state.gTextWidth, Currency::fromDouble(6 * FixedMetricsSurface::charWidth(9, false)));
    EXPECT_DOUBLE_EQ(f.surface.currentX(), 12.5);
    EXPECT_DOUBLE_EQ(f.surface.currentY(), 270);
    EXPECT_EQ(f.state.gPagesNo, 1);
    EXPECT_TRUE(f.surface.fontBold()) << "bold switches even while suppressed";
    f.frame.FettAus();
    EXPECT_FALSE(f.surface.fontBold());
}

TEST(PageFrame, RulesTakeTwoMillimetresAndSpanTheirColumns)
{
    struct Case {
        void (PageFrame::*rule)();
        double x1, x2;
    } cases[] = {
        {&PageFrame::TrennlinieVoll, 0, 185},
        {&PageFrame::TrennlinieText, 15, 185},
        {&PageFrame::TrennlinieBetraege, 15, 132},
        {&PageFrame::TrennlinieMitte, 52, 132},
        {&PageFrame::TrennlinieRechts, 155, 185},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        f.surface.setCurrentY(100);
        (f.frame.*c.rule)();
        ASSERT_EQ(f.surface.operations().size(), 1u);
        const auto& line = f.surface.operations().front();
        EXPECT_EQ(line.kind, Kind::Line);
        EXPECT_DOUBLE_EQ(line.x, c.x1);
        EXPECT_DOUBLE_EQ(line.x2, c.x2);
        EXPECT_DOUBLE_EQ(line.y, 101);
        EXPECT_DOUBLE_EQ(f.surface.currentY(), 102);
    }
}

TEST(PageFrame, ContinuationNoteAndUnitColumnHeading)
{
    struct Case {
        bool objectTotals;
        bool unitLines;
        int bsst;
        const char* note;  // nullptr: none
        const char* unitHeading;
    } cases[] = {
        {false, false, 0, nullptr, "Tür"},
        {false, true, 1, "Fortsetzung Be-Zeilen", "Block/Stiege/Stock/Tür"},
        {true, false, 0, "Fortsetzung Objekt-Summenzeilen", "Tür"},
        {true, true, 0, "Fortsetzung Objekt-Summenzeilen", "Tür"},
    };
    // Object totals win: their note appears whether or not unit lines run, and unit lines alone
    // give the Be-Zeilen note. The long unit heading appears only in the case with bsst 1. A note
    // sits at x 15 between two blank lines after "exportiert".
    for (const auto& c : cases) {
        FrameFixture f;
        f.state.runObjSummen = c.objectTotals;
        f.state.runUnitLines = c.unitLines;
        f.header.bsst = c.bsst;
        f.frame.SeitenwechselPruefen();

        auto texts = f.surface.texts();
        EXPECT_EQ(timesPrinted(f.surface, c.unitHeading), 1);
        auto last = std::find_if(texts.begin(), texts.end(),
                                 [](const auto& op) { return op.text == "exportiert"; });
        ASSERT_NE(last, texts.end());
        std::vector<std::string> after;
        for (auto it = last + 1; it != texts.end(); ++it)
            after.push_back(it->text);
        if (c.note) {
            EXPECT_EQ(after, (std::vector<std::string>{"", c.note, ""}));
            EXPECT_DOUBLE_EQ(f.surface.find(c.note).x, 15);
        } else {
            EXPECT_TRUE(after.empty());
        }
    }
}

TEST(PageFrame, DruckTextStaysOnTheLineOnlyInLineModeGL)
{
    FrameFixture f;
    f.surface.setCurrentY(50);
    // With "GL" the text stays on the line and x moves to its end, four character widths from 0;
    // nullopt for x carries on from there.
    f.frame.DruckText("0012", Currency::fromUnits(0), "GL");
    EXPECT_NEAR(f.surface.currentX(), 4 * FixedMetricsSurface::charWidth(9, false), 1e-9);
    f.frame.DruckText("Top", std::nullopt, "GL");  // goes on behind the last text
    EXPECT_NEAR(f.surface.texts().back().x, 4 * FixedMetricsSurface::charWidth(9, false), 1e-9);
    EXPECT_DOUBLE_EQ(f.surface.currentY(), 50);
    // Without "GL" the text ends the line: y drops one line height and x goes back to -9.
    f.frame.DruckText("Ende", Currency::fromUnits(20));
    EXPECT_DOUBLE_EQ(f.surface.currentY(), 50 + FrameFixture::lh);
    EXPECT_DOUBLE_EQ(f.surface.currentX(), -9);
}

} // namespace
} // namespace zelsap::test
