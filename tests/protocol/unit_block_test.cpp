/*
 * Tests BeZinslistendruck, which prints one unit block: an empty opening text, a rule, the unit
 * number and tenant column, the bold tenant name, an optional unit address and dispatch address, a
 * second rule, and then the charge lines. UnitFixture puts a tenant row and a charge item in the
 * database. It sets collectOnUnit to gather linesPerUnit charge lines, prints the header page, and
 * then clears the surface. Each test then changes the context, Y position, flags or counters,
 * prints, and checks the recorded operations, pages, counters and error entries.
 */
#include "protocol/support/content_context.h"

#include "protocol/unit_block.h"

#include <gtest/gtest.h>

#include <limits>

namespace zelsap::test {
namespace {

using Kind = RecordedOperation::Kind;

// A unit fixture: header page printed, one charge line gathered per unit.
struct UnitFixture : ContentFixture {
    // The header page is printed before the surface is cleared. As a result operations()[0] in
    // every test is the first operation of the block, and y() starts just below the header.
    explicit UnitFixture(const std::string& name) : ContentFixture(name)
    {
        sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, persnr, aktpas) VALUES (105, 12, 1, '4711', 1)");
        sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (3, 'Miete', 10, '815')");
        // collectOnUnit reads linesPerUnit at print time, not at construction, so tests can set it
        // after building the fixture. It first empties what was gathered, so a second print does
        // not add to the first unit's lines.
        ctx->collectOnUnit = [this] {
            empty();
            for (int i = 0; i < linesPerUnit; ++i)
                line(i + 1, 3, "Miete", 100 + i, 10, 10 + i, 10, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
        };
        frame.frame.SeitenwechselPruefen();
        frame.surface.clear();
    }

    void print() { content->BeZinslistendruck(); }
    double y() const { return frame.device.currentY(); }
    // setY moves the surface's current Y in millimetres, so a test can start the block near the
    // page foot.
    void setY(double mm) { frame.surface.setCurrentY(mm); }

    int linesPerUnit = 1;
};

TEST(UnitBlock, PrintsRuleUnitLineAddressesRuleAndChargeLines)
{
    UnitFixture f("einheit_block");
    f.ctx->shipping = true;
    f.ctx->be["BeStrasse"] = Variant("Nebengasse 3 ");
    f.ctx->be["BeTuerNr"] = Variant(" 5 ");
    f.sql("INSERT INTO Versandadressen VALUES (105, 12, 1, 'Anna Berger ', ' Postfach 1', NULL, '1010', 'Wien ')");
    const double y0 = f.y();

    f.print();

    const auto& ops = f.frame.surface.operations();
    // The test reads indices 0 to 8, so at least nine operations are needed before they are
    // checked.
    ASSERT_GE(ops.size(), 9u);
    const double lh = FrameFixture::lh;
    EXPECT_EQ(ops[0].text, "");
    EXPECT_DOUBLE_EQ(ops[0].y, y0);
    EXPECT_EQ(ops[1].kind, Kind::Line);
    EXPECT_DOUBLE_EQ(ops[1].x, 0);
    EXPECT_DOUBLE_EQ(ops[1].x2, 185);
    // The unit line sits one line height plus 2 mm below the starting Y of the block.
    const double y1 = y0 + lh + 2;
    EXPECT_EQ(ops[2].text, "0012");
    EXPECT_DOUBLE_EQ(ops[2].x, 0);
    EXPECT_DOUBLE_EQ(ops[2].y, y1);
    EXPECT_EQ(ops[3].text, "01");
    EXPECT_NEAR(ops[3].x, f.frame.state.gTenantColumn.toDouble(), 1e-9);
    EXPECT_EQ(ops[4].text, "Berger Anna");
    EXPECT_DOUBLE_EQ(ops[4].x, 37);
    // The bold 11 pt name is raised 0.5 mm against the unit line.
    EXPECT_NEAR(ops[4].y, y1 - 0.5, 1e-9);
    EXPECT_TRUE(ops[4].bold);
    EXPECT_DOUBLE_EQ(ops[4].fontSize, 11);
    // The address follows the name by 0.4 mm per point of the name's font. For 11 pt that is 4.4
    // mm, so y2 = y1 + 3.9.
    const double y2 = y1 - 0.5 + 11 * 0.4;
    // The street " 5 " door number and street are trimmed and joined with "Tür", so "Nebengasse 3
    // " and " 5 " become "Nebengasse 3 Tür 5".
    EXPECT_EQ(ops[5].text, "Nebengasse 3 Tür 5, 8010 Graz");
    EXPECT_DOUBLE_EQ(ops[5].x, 15);
    EXPECT_NEAR(ops[5].y, y2, 1e-9);
    EXPECT_FALSE(ops[5].bold);
    EXPECT_DOUBLE_EQ(ops[5].fontSize, 9);
    // The dispatch row is trimmed field by field, and its NULL column is left out instead of
    // giving an empty part between commas.
    EXPECT_EQ(ops[6].text, "Versandadresse: Anna Berger, Postfach 1, 1010 Wien");
    EXPECT_NEAR(ops[6].y, y2 + lh, 1e-9);
    EXPECT_EQ(ops[7].kind, Kind::Line);
    EXPECT_EQ(ops[8].text, "Miete       ");
    EXPECT_NEAR(ops[8].y, y2 + 2 * lh + 2, 1e-9);
    EXPECT_EQ(f.frame.surface.printedTexts().back().text, "ja");

    EXPECT_EQ(f.ctx->state().UnitCounter, 1);
    EXPECT_EQ(f.ctx->state().ObjUnitCounter, 1);
    EXPECT_EQ(f.ctx->state().PrintedUnitCounter, 1);
    // shown takes the printed-unit count after each block: {1} here and {1, 2} after the second
    // print.
    EXPECT_EQ(f.ctx->shown, std::vector<std::int32_t>{1});
    EXPECT_EQ(f.ctx->mauszeigerNormal, 1);
    EXPECT_EQ(f.ctx->doEvents, 1);
    EXPECT_TRUE(f.frame.state.runUnitLines);
    EXPECT_TRUE(f.frame.errors.entries.empty());

    // The next unit has no dispatch record: no dispatch line, counters go on.
    f.frame.surface.clear();
    // Only BeNrText changes. The dispatch line must vanish, while UnitCounter and shown carry on
    // from the first block.
    f.ctx->state().BeNrText = "0013";
    f.print();
    for (const auto& t : f.frame.surface.printedTexts())
        EXPECT_EQ(t.text.find("Versandadresse"), std::string::npos);
    EXPECT_EQ(f.ctx->state().UnitCounter, 2);
    EXPECT_EQ(f.ctx->shown, (std::vector<std::int32_t>{1, 2}));
}

TEST(UnitBlock, NeverStartsBelow240Millimetres)
{
    // The boundary is strict: at exactly 240 mm the block stays on the first page, and 0.1 mm more
    // forces a new page.
    for (double start : {240.0, 240.1}) {
        SCOPED_TRACE(start);
        UnitFixture f("einheit_seite");
        f.setY(start);
        f.print();
        const bool freshPage = start > 240;
        EXPECT_EQ(f.frame.device.pages, freshPage ? 2 : 1);
        const auto texts = f.frame.surface.texts();
        ASSERT_FALSE(texts.empty());
        // On a fresh page the first text is the header title. On the same page it is the block's
        // empty opening text.
        EXPECT_EQ(texts.front().text, freshPage ? "Protokoll zum SAP-Export  per  03.2026" : "");
        EXPECT_EQ(f.frame.state.gPagesNo, freshPage ? 2 : 1);
    }
}

TEST(UnitBlock, TenantNameIsCutToItsColumn)
{
    // Bold 11 pt on the fixed metrics: 2.42 mm a character.
    struct Case {
        bool bsst;
        std::string name;
        std::string name2;
        std::string printed;
        double x;
    };
    const std::string longText(30, 'M');
    // At 2.42 mm a character, the 63 mm column holds 26 characters (62.92 mm, while 27 would need
    // 65.34 mm). The 43 mm column holds 17 (41.14 mm). BnName2 falls beyond the cut in both cases.
    const std::vector<Case> cases = {
        {false, longText, "Anna", std::string(26, 'M'), 37},             // 63 mm
        {true, longText, "Anna", std::string(17, 'M'), 57},              // 43 mm
        {false, std::string(26, 'K') + "  ", "", std::string(26, 'K') + " ", 37}, // the blank is not measured
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.printed);
        UnitFixture f("einheit_name");
        f.ctx->bsst = fall.bsst;
        f.ctx->be["BnName"] = Variant(fall.name);
        f.ctx->be["BnName2"] = Variant(fall.name2);
        f.print();
        // Index 4 is the tenant name, as in the first test.
        const auto& name = f.frame.surface.operations()[4];
        EXPECT_EQ(name.text, fall.printed);
        EXPECT_DOUBLE_EQ(name.x, fall.x);
    }
}

TEST(UnitBlock, UnitAddressOnlyWhereItDiffersFromTheObjects)
{
    struct Case {
        const char* name;
        Variant street;
        Variant postCode;
        Variant door;
        std::string line; // "" for none
    };
    // The "gleich" street has a leading blank and still counts as equal, so trimming comes before
    // the comparison. A null street also gives no line. A null or blank door adds no "Tür".
    const std::vector<Case> cases = {
        {"gleich", Variant(" Hauptplatz 7"), Variant("8010"), Variant("3"), ""},
        {"strasse_fehlt", Variant::null(), Variant("8010"), Variant("3"), ""},
        {"andere_plz", Variant("Hauptplatz 7"), Variant("8020"), Variant::null(), "Hauptplatz 7, 8020 Graz"},
        {"andere_strasse", Variant("Ecke 2"), Variant("8010"), Variant("  "), "Ecke 2, 8010 Graz"},
        {"mit_tuer", Variant("Ecke 2"), Variant("8010"), Variant("12a"), "Ecke 2 Tür 12a, 8010 Graz"},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.name);
        UnitFixture f(std::string("einheit_adresse_") + fall.name);
        f.ctx->be["BeStrasse"] = fall.street;
        f.ctx->be["BePlz"] = fall.postCode;
        f.ctx->be["BeTuerNr"] = fall.door;
        f.print();
        const auto& ops = f.frame.surface.operations();
        // Without an address line, the second rule moves up from index 6 to index 5.
        if (fall.line.empty()) {
            EXPECT_EQ(ops[5].kind, Kind::Line);
        } else {
            EXPECT_EQ(ops[5].text, fall.line);
            EXPECT_EQ(ops[6].kind, Kind::Line);
        }
    }
}

TEST(UnitBlock, SuppressedOutputStillCountsAndWalksTheChargeLines)
{
    UnitFixture f("einheit_unterdrueckt");
    f.linesPerUnit = 2;
    f.frame.state.gPrintSuppressed = true;
    // Y is set to 250, past the 240 mm limit. Y staying at 250 below shows that suppressed output
    // starts no new page.
    f.setY(250);

    f.print();

    EXPECT_TRUE(f.frame.surface.operations().empty());
    EXPECT_DOUBLE_EQ(f.y(), 250);
    EXPECT_EQ(f.ctx->state().UnitCounter, 1);
    EXPECT_EQ(f.ctx->state().ObjUnitCounter, 1);
    // UnitCounter and ObjUnitCounter still rise, but PrintedUnitCounter stays 0, and that 0 is
    // what shown receives.
    EXPECT_EQ(f.ctx->state().PrintedUnitCounter, 0);
    EXPECT_EQ(f.ctx->shown, std::vector<std::int32_t>{0});
    // One export-column entry for each of the two charge lines shows the lines are walked even
    // when nothing is drawn.
    EXPECT_EQ(f.ctx->exportColumnsFor.size(), 2u);
    EXPECT_FALSE(f.frame.surface.fontBold());
}

TEST(UnitBlock, PageBreakAmongChargeLinesSaysSo)
{
    UnitFixture f("einheit_fortsetzung");
    f.linesPerUnit = 10;
    // 239 mm is not below the 240 mm limit, so the block starts on page 1. Ten charge lines then
    // run past the foot, and the continuation text lands on page 2.
    f.setY(239);
    f.print();
    EXPECT_EQ(f.frame.device.pages, 2);
    const auto& continuation = f.frame.surface.find("Fortsetzung Be-Zeilen");
    EXPECT_EQ(continuation.page, 2);
    EXPECT_EQ(f.frame.surface.printedTexts().back().text, "ja");
}

TEST(UnitBlock, CounterOverflowIsReportedAndTheBlockStillPrints)
{
    UnitFixture f("einheit_ueberlauf");
    f.ctx->abbreviation = "BeSAP";
    // Incrementing from the int32 maximum overflows. The error is recorded under the
    // abbreviation's "rdn" location, while ObjUnitCounter still becomes 1 and the block ends with
    // "ja".
    f.ctx->state().UnitCounter = std::numeric_limits<std::int32_t>::max();
    f.print();
    ASSERT_EQ(f.frame.errors.entries.size(), 1u);
    EXPECT_EQ(f.frame.errors.entries[0].location, "rdnBeSAP, in BeZinslistendruck");
    EXPECT_EQ(f.frame.errors.entries[0].number, 6);
    EXPECT_EQ(f.ctx->state().ObjUnitCounter, 1);
    EXPECT_EQ(f.frame.surface.printedTexts().back().text, "ja");
}

} // namespace
} // namespace zelsap::test
