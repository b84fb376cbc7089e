/*
 * Tests the object totals and the grand totals of the protocol content against a real client
 * database. ObjectFixture seeds object 105 with three units, their tenants' VAT classes and area
 * key values. Each test's collectOnObject hook fills the work table as a gathering would,
 * ObjektSummenBildenAlleBe prints from it, and the test compares the printed strings in order,
 * plus some positions. GrandTotalsFixture instead fills the run's per-item totals directly, as
 * earlier object totals would have left them, and GesamtSelect prints them.
 */
#include "protocol/support/content_context.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelsap::test {
namespace {

// Only the texts, in print order, so a whole output compares as one vector.
std::vector<std::string> printedStrings(const RecordingSurface& s)
{
    std::vector<std::string> out;
    for (const auto& t : s.printedTexts())
        out.push_back(t.text);
    return out;
}

// Object 105 with three units whose tenants are in the VAT classes 0, 10
// and 20 %, one apportionment key (also the usable-area key) and three items.
struct ObjectFixture : ContentFixture {
    explicit ObjectFixture(const std::string& name) : ContentFixture(name)
    {
        for (int be = 1; be <= 3; ++be) {
            // Tenant 1 is current in every unit, and tenant 1's VAT percentage is 0, 10 and 20 for
            // units 1 to 3.
            sql("INSERT INTO BestandseinheitsDaten (BeObjNr, BeBeNr, BeAktuellBnNr) VALUES (105, " + std::to_string(be)
                + ", 1)");
            sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnMwstProzent) VALUES (105, "
                + std::to_string(be) + ", 1, " + std::to_string((be - 1) * 10) + ")");
        }
        // A former tenant of unit 3 must not count.
        sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnMwstProzent) VALUES (105, 3, 2, 0)");
        sql("INSERT INTO BeSchlDaten VALUES (105, 1, 1, 50.5, '2000-01-01', '2099-12-31')");
        sql("INSERT INTO BeSchlDaten VALUES (105, 2, 1, 70.25, '2000-01-01', '2099-12-31')");
        sql("INSERT INTO BeSchlDaten VALUES (105, 3, 1, 0.5, '2000-01-01', '2099-12-31')");
        // This value for unit 3 ended in 1999, so for the 2005 period the area sums to 50.5 +
        // 70.25 + 0.5 = 121.25, as printed.
        sql("INSERT INTO BeSchlDaten VALUES (105, 3, 1, 1000, '1990-01-01', '1999-12-31')");
        sql("INSERT INTO ObjSchlDaten VALUES (105, 1, 7, '2000-01-01', '2099-12-31')");
        sql("INSERT INTO AllgSchluesselDaten VALUES (7, 'Nutzfläche')");
        // Items 3, 5 and 8 are set up for the object; in the expected output only Lift, item 8,
        // prints no key line.
        sql("INSERT INTO ObjEntgPoDaten VALUES (105, 3, 1, 1, '2000-01-01', '2099-12-31')");
        sql("INSERT INTO ObjEntgPoDaten VALUES (105, 5, 2, 1, '2000-01-01', '2099-12-31')");
        sql("INSERT INTO ObjEntgPoDaten VALUES (105, 8, 3, 9, '2000-01-01', '2099-12-31')");
        // The page-break check runs and its output is then cleared, so each test sees only what
        // the totals print.
        frame.frame.SeitenwechselPruefen();
        frame.surface.clear();
    }

    void chargeLine(std::int32_t plaz, std::int32_t po, const char* text, double net, double code, double satz,
               double vat)
    {
        // Every line spans March 2005, the run's period.
        line(plaz, po, text, net, code, satz, vat, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
    }
};

TEST(ObjectTotals, LinesByItemAndRateWithKeysItemTotalsAndObjectTotal)
{
    ObjectFixture f("summen_objekt");
    // A non-zero amount of VAT not shown yields the closing "Objekt n.o.a.Ust:" line.
    f.ctx->state().totals.vatNotShown = Currency::parse("12.34");
    f.ctx->collectOnObject = [&f] {
        f.empty();
        // The trailing blank in the text does not appear in the printed strings.
        f.chargeLine(1, 3, "Hauptmiete ", 500, 99, 0, 0);
        f.chargeLine(1, 3, "Hauptmiete ", 400, 99, 10, 40);
        f.chargeLine(1, 3, "Hauptmiete ", 300, 99, 20, 60);
        f.chargeLine(2, 5, "Heizung", 100, 98, 10, 10);
        f.chargeLine(2, 5, "Heizung", 200, 98, 20, 40);
        // A zero line; the expected output has no Lift row at 20 %.
        f.chargeLine(3, 8, "Lift", 0, 20, 20, 0);
        f.chargeLine(3, 8, "Lift", 50, 20, 10, 5);
    };

    f.content->ObjektSummenBildenAlleBe();

    // Traced sums: item 3 nets 500 + 400 + 300 = 1200 with VAT 0 + 40 + 60 = 100. The object
    // totals are 1200 + 300 + 50 = 1550 net and 100 + 50 + 5 = 155 VAT, so 1705 gross. The area
    // 0.5 prints as ",50".
    EXPECT_EQ(printedStrings(f.frame.surface), (std::vector<std::string>{
        "O B J E K T - S U M M E N", "(über alle 3 Bestandseinheiten des Objektes)", "Nutzfl", "121,25",
        "Hauptmiete", "500,00", "00", "0,00", "500,00", "Nutzfläche", "50,50",
        "Hauptmiete", "400,00", "10", "40,00", "440,00", "Nutzfläche", "70,25",
        "Hauptmiete", "300,00", "20", "60,00", "360,00", "Nutzfläche", ",50",
        "121,25", "1.200,00", "100,00", "1.300,00",
        "Heizung", "100,00", "10", "10,00", "110,00",
        "Heizung", "200,00", "20", "40,00", "240,00", "Nutzfläche", "70,75",
        "70,75", "300,00", "50,00", "350,00",
        "Lift", "50,00", "10", "5,00", "55,00",
        "Objekt gesamt:", "1.550,00", "155,00", "1.705,00",
        "Objekt n.o.a.Ust:", "12,34"}));
    EXPECT_TRUE(f.frame.errors.entries.empty());
    // The totals run is flagged, and the object gross stays in the run's totals.
    EXPECT_TRUE(f.frame.state.runObjSummen);
    EXPECT_EQ(f.ctx->state().totals.objGross, Currency::fromUnits(1705));

    const auto texts = f.frame.surface.printedTexts();
    const double lh = FrameFixture::lh;
    // The item total shares its line with the key-total rule and amount.
    EXPECT_DOUBLE_EQ(texts[25].y, texts[26].y);
    EXPECT_NEAR(texts[25].right(), 185, 1e-3);
    EXPECT_NEAR(texts[26].right(), 72, 1e-3);
    // The item total sits one line plus 2 mm (5.6 mm) below the last Hauptmiete row, at index 18.
    EXPECT_NEAR(texts[25].y, texts[18].y + lh + 2, 1e-9);
    // The rate field ends at 106, the key text starts at 155.
    EXPECT_NEAR(texts[6].right(), 106, 1e-3);
    EXPECT_DOUBLE_EQ(texts[9].x, 155);
    // A single-line item is followed by 0.6 mm; the object total is bold under its rule.
    const auto& lift = texts[45];
    const auto& total = texts[50];
    // That is 3.6 + 0.6 + 2 = 6.2 mm below the Lift row.
    EXPECT_NEAR(total.y, lift.y + lh + 0.6 + 2, 1e-9);
    EXPECT_TRUE(total.bold);
    EXPECT_DOUBLE_EQ(total.x, 15);
    // The not-shown VAT amount ends at 98 mm and is not bold.
    EXPECT_NEAR(texts.back().right(), 98, 1e-3);
    EXPECT_FALSE(texts.back().bold);
}

TEST(ObjectTotals, ItemNumber9999StartsItsOwnItemSums)
{
    ObjectFixture f("summen_9999");
    f.ctx->collectOnObject = [&f] {
        f.empty();
        f.chargeLine(1, 3, "Hauptmiete", 500, 20, 10, 50);
        f.chargeLine(1, 3, "Hauptmiete", 400, 20, 20, 80);
    };
    f.content->ObjektSummenBildenAlleBe();
    f.ctx->collectOnObject = [&f] {
        f.empty();
        f.chargeLine(1, 9999, "Sonstiges", 10, 20, 10, 1);
        f.chargeLine(1, 9999, "Sonstiges", 20, 20, 20, 4);
    };
    f.frame.surface.clear();
    // The second run prints item 9999 alone. Its total is 10 + 20 = 30 net and 1 + 4 = 5 VAT, 35
    // gross, at strings 14 to 16, after the four heading strings and two rows of five.
    f.content->ObjektSummenBildenAlleBe();
    const auto texts = printedStrings(f.frame.surface);
    ASSERT_GE(texts.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 14, texts.begin() + 17),
              (std::vector<std::string>{"30,00", "5,00", "35,00"}));
}

TEST(ObjectTotals, AnObjectWithoutChargeLinesPrintsNothing)
{
    ObjectFixture f("summen_leer");
    f.content->ObjektSummenBildenAlleBe();
    // The hook is still called once, but with no lines nothing is drawn and runObjSummen stays
    // unset.
    EXPECT_EQ(f.ctx->objPeriodVoSelects, 1);
    EXPECT_TRUE(f.frame.surface.operations().empty());
    EXPECT_FALSE(f.frame.state.runObjSummen);
}

TEST(ObjectTotals, HeadingBelow230MillimetresStartsANewPage)
{
    for (double start : {230.0, 230.1}) {
        SCOPED_TRACE(start);
        ObjectFixture f("summen_seite");
        f.ctx->collectOnObject = [&f] {
            f.empty();
            f.chargeLine(1, 3, "Hauptmiete", 500, 99, 0, 0);
        };
        // Starting at 230 mm, the heading still fits on page 1; at 230.1 mm it moves to page 2.
        f.frame.surface.setCurrentY(start);
        f.content->ObjektSummenBildenAlleBe();
        const bool freshPage = start > 230;
        EXPECT_EQ(f.frame.device.pages, freshPage ? 2 : 1);
        EXPECT_EQ(f.frame.surface.find("O B J E K T - S U M M E N").page, freshPage ? 2 : 1);
        // The heading belongs to no continuation: the flag is set after it.
        for (const auto& t : f.frame.surface.printedTexts())
            EXPECT_NE(t.text, "Fortsetzung Objekt-Summenzeilen");
    }
}

TEST(ObjectTotals, EuroTextBesideTheObjectGrossAndHeadingWithoutUnitCount)
{
    struct Case {
        int year;
        std::string text;
    };
    // Both cases use 1376.03 at the rate 13.7603. A 2001 period end expects 1376.03 / 13.7603 =
    // 100,00 EUR, and a 2002 one expects 1376.03 × 13.7603 = 18.934,59 ATS.
    for (const auto& fall : {Case{2001, "(=EUR 100,00)"}, Case{2002, "(=ATS 18.934,59)"}}) {
        SCOPED_TRACE(fall.year);
        ObjectFixture f("summen_euro");
        f.ctx->euro = true;
        // Both the context's flag and the euro module's own flag are set.
        f.ctx->euroModule.EuroAusweisen = true;
        f.ctx->withoutUnitCount = true;
        f.ctx->state().PeriodeBis = Date::serial(fall.year, 12, 31);
        f.ctx->collectOnObject = [&f] {
            f.empty();
            f.chargeLine(1, 3, "Hauptmiete", 1376.03, 99, 0, 0);
        };
        f.content->ObjektSummenBildenAlleBe();
        const auto texts = printedStrings(f.frame.surface);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[1], "Hauptmiete"); // no unit count, no area
        EXPECT_EQ(texts.back(), fall.text);
        // The euro text ends at 185 mm, beside the object gross.
        EXPECT_NEAR(f.frame.surface.find(fall.text).right(), 185, 1e-3);
        EXPECT_TRUE(f.ctx->messages.shown().empty());
    }
}

TEST(ObjectTotals, FailingQueriesAreReportedAndTheTotalsGoOn)
{
    ObjectFixture f("summen_fehler");
    // A key text with a blank inside makes the queries built from it fail. Each failing procedure
    // reports once, printing goes on, and the unit count shows 0.
    f.ctx->state().ObjNrText = "105 105";
    f.ctx->collectOnObject = [&f] {
        f.empty();
        f.chargeLine(1, 3, "Hauptmiete", 500, 99, 0, 0);
    };
    f.content->ObjektSummenBildenAlleBe();
    std::vector<std::string> locations;
    for (const auto& e : f.frame.errors.entries)
        locations.push_back(e.location);
    EXPECT_EQ(locations, (std::vector<std::string>{"rdnZELSAP, in NflObjSummeBilden", "rdnZELSAP, in ObjSummenÜberschr",
                                              "rdnZELSAP, in ObjektSummenBildenAlleBe",
                                              "rdnZELSAP, in ObjPoSchlSummeBildenAlleBe"}));
    EXPECT_EQ(timesPrinted(f.frame.surface, "Objekt gesamt:"), 1);
    EXPECT_EQ(timesPrinted(f.frame.surface, "(über alle 0 Bestandseinheiten des Objektes)"), 1);
}

// What the object totals of two objects printed: item 3 at two rates, item 5 at one.
struct GrandTotalsFixture : ContentFixture {
    explicit GrandTotalsFixture(const std::string& name) : ContentFixture(name)
    {
        // Sets one entry of the run's item totals, keyed by item number and rate, with gross = net
        // + VAT.
        auto line = [this](std::int32_t no, int satz, const char* text, const char* net, const char* vat) {
            ctx->state().totals.totalItem[{no, Currency::fromUnits(satz)}] = {
                Variant(std::string(text)), Currency::parse(net), Currency::parse(vat),
                Currency::parse(net) + Currency::parse(vat)};
        };
        line(5, 0, "Heizung", "50", "0");
        line(3, 20, "Hauptmiete", "33.33", "6.67");
        // The leading blank does not appear in the printed strings.
        line(3, 10, " Hauptmiete", "300.15", "30.02");
        ctx->totalSum = true;
        // The grand totals need both the option and at least two counted objects, as the last test
        // checks.
        ctx->state().ObjZaehler = 2;
        frame.frame.SeitenwechselPruefen();
        frame.surface.clear();
    }
};

TEST(GrandTotals, NewPageWithLinesByItemAndRateAndTheTotalOverAllObjects)
{
    GrandTotalsFixture f("gesamt");
    f.ctx->state().totals.objNet = Currency::fromUnits(999);
    // Even with the pen high on the page at 40 mm, the grand totals open page 2 under the full
    // page header.
    f.frame.surface.setCurrentY(40);

    f.content->GesamtSelect();

    EXPECT_EQ(f.frame.device.pages, 2);
    // Lines come in item-then-rate order, not insertion order. Item 3 sums 300.15 + 33.33 = 333.48
    // net and 30.02 + 6.67 = 36.69 VAT. Item 5, at a single rate, gets no total line, and all
    // objects come to 383.48, 36.69 and 420.17.
    EXPECT_EQ(printedStrings(f.frame.surface), (std::vector<std::string>{
        "Protokoll zum SAP-Export  per  03.2026", "Datum: 02.04.2026", "Seite:  2",
        "Wohnbau Muster GmbH", "Personalabteilung", "Lohnverrechnung", "Ringstraße 1", "A-1010 Wien",
        "Liegenschaft:", "Hauptplatz 7,  8010 Graz", "Objekt-Nr:  00105",
        "Be-Nr", "Bn", "Tür", "PostenNr", "Postenbezeichnung", "Netto", "Personalnr", "SAP-Nr", "Abzugsmonat",
        "aktiv/passiv", "exportiert",
        "G E S A M T - S U M M E N", "(alle gedruckten Objekte):",
        "Hauptmiete", "300,15", "10", "30,02", "330,17",
        "Hauptmiete", "33,33", "20", "6,67", "40,00",
        "333,48", "36,69", "370,17",
        "Heizung", "50,00", "00", "0,00", "50,00",
        "Alle Objekte gesamt:", "383,48", "36,69", "420,17"}));
    // The run's objNet of 999 is replaced by the grand net.
    EXPECT_EQ(f.ctx->state().totals.objNet, Currency::parse("383.48"));
    EXPECT_TRUE(f.frame.errors.entries.empty());
    const auto& all = f.frame.surface.find("Alle Objekte gesamt:");
    EXPECT_TRUE(all.bold);
    EXPECT_NEAR(f.frame.surface.find("420,17").right(), 132, 1e-3);
}

// The item total comes when the next item starts and, for the last item,
// after the loop: a last item at two rates needs that line too.
TEST(GrandTotals, TheLastItemAtTwoRatesGetsItsTotalLine)
{
    GrandTotalsFixture f("gesamt_letzter");
    // Adds item 5 at 20 %, giving the last item two rates. Its total becomes 50 + 10 = 60 net, 2
    // VAT and 62 gross, and the grand total rises to 393.48, 38.69 and 432.17.
    f.ctx->state().totals.totalItem[{5, Currency::fromUnits(20)}] = {
        Variant(std::string("Heizung")), Currency::parse("10"), Currency::parse("2"), Currency::parse("12")};

    f.content->GesamtSelect();

    std::vector<std::string> printed = printedStrings(f.frame.surface);
    // Drops the page header and the heading, up to and including "(alle gedruckten Objekte):".
    printed.erase(printed.begin(), std::find(printed.begin(), printed.end(), "(alle gedruckten Objekte):") + 1);
    EXPECT_EQ(printed, (std::vector<std::string>{
        "Hauptmiete", "300,15", "10", "30,02", "330,17",
        "Hauptmiete", "33,33", "20", "6,67", "40,00",
        "333,48", "36,69", "370,17",
        "Heizung", "50,00", "00", "0,00", "50,00",
        "Heizung", "10,00", "20", "2,00", "12,00",
        "60,00", "2,00", "62,00",
        "Alle Objekte gesamt:", "393,48", "38,69", "432,17"}));
    EXPECT_TRUE(f.frame.errors.entries.empty());
}

TEST(GrandTotals, OnlyWhenAskedForAndAtLeastTwoObjectsHadUnits)
{
    struct Case {
        bool angehakt;
        std::int32_t objects;
        bool lines;
    };
    // Not asked for, only one object, or no item totals: each case prints nothing and opens no
    // page.
    for (const auto& fall : {Case{false, 2, true}, Case{true, 1, true}, Case{true, 2, false}}) {
        SCOPED_TRACE(std::to_string(fall.angehakt) + "/" + std::to_string(fall.objects) + "/" + std::to_string(fall.lines));
        GrandTotalsFixture f("gesamt_nicht");
        f.ctx->totalSum = fall.angehakt;
        f.ctx->state().ObjZaehler = fall.objects;
        if (!fall.lines)
            f.ctx->state().totals.totalItem.clear();
        f.content->GesamtSelect();
        EXPECT_TRUE(f.frame.surface.operations().empty());
        EXPECT_EQ(f.frame.device.pages, 1);
        EXPECT_TRUE(f.frame.errors.entries.empty());
    }
}

} // namespace
} // namespace zelsap::test
