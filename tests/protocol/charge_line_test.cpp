/*
 * Runs ChargeLinePrinter::BeVorschrZeilendruck on work-table lines built by a ContentFixture and
 * checks the recorded surface: item text, net amount, the export columns, their right edges, and
 * that only the last text ends the line. Most tests call SeitenwechselPruefen and then clear the
 * surface, so the page header is already out and only the line's texts are counted. Other tests
 * check effects on the context: reported VAT rate corrections, the VAT-not-shown total, and an
 * error entry for a failing column while the rest of the line still prints.
 */
#include "protocol/support/content_context.h"
#include "support/error_entries.h"

#include "protocol/charge_line.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

struct Printed {
    std::string text;
    double right; // right edge
};

// Looks each text up by content and allows 0.001 of drift from summed character widths.
void expectRight(const RecordingSurface& s, const std::vector<Printed>& expected)
{
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        EXPECT_NEAR(s.find(e.text).right(), e.right, 1e-3);
    }
}

TEST(ChargeLine, PrintsItemNetAndExportColumnsOfAnEmployee)
{
    ContentFixture f("zeile_beispiel");
    f.sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, BnName, persnr, aktpas) "
          "VALUES (105, 12, 1, 'Berger', '4711', 1)");
    f.sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (3, 'Hauptmiete', 10, '815')");
    f.line(1, 3, "Hauptmiete", 350, 10, 10, 35, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
    // The header goes out first so it stays out of the count; y is read afterwards, and every text
    // of the line must sit on that one row.
    f.frame.frame.SeitenwechselPruefen();
    f.frame.surface.clear();
    const double y = f.frame.surface.currentY();

    ChargeLinePrinter(*f.ctx, f.frame.frame).BeVorschrZeilendruck();

    for (const auto& e : f.frame.errors.entries)
        ADD_FAILURE() << entryText(e);
    const auto texts = f.frame.surface.texts();
    // Item text padded to twelve characters, net, item number, personnel number, wage code padded
    // to four digits, deduction month, active flag and exported flag.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0].text, "Hauptmiete  ");
    EXPECT_DOUBLE_EQ(texts[0].x, 15);
    // The deduction month shows the status date with the month counted from zero, so 31 March 2005
    // reads "31.2.2005".
    expectRight(f.frame.surface, {{"350,00", 72}, {"3", 5}, {"4711", 98}, {"0815", 115},
                                    {"31.2.2005", 140}, {"aktiv", 160}, {"ja", 185}});
    for (const auto& t : texts)
        EXPECT_DOUBLE_EQ(t.y, y);
    EXPECT_TRUE(texts.back().endsLine);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.endsLine; }), 1);
    EXPECT_TRUE(f.frame.errors.entries.empty());
}

// The export columns of lines whose tenant or item lacks what a SAP record needs.
TEST(ChargeLine, ExportColumnsFollowWhatTheRecordNeeds)
{
    // One tenant and item combination with the six texts expected from the item number on; a null
    // or empty key leaves its column empty and the exported column says "nein".
    struct Case {
        const char* name;
        const char* persnr;   // nullptr: NULL
        const char* lohncode; // nullptr: NULL
        int aktpas;
        Date status;
        std::vector<std::string> columns; // columns 4 to 9
    };
    // Numeric values get zero-padded to four digits ("7" becomes "0007"), while "P-17" and "A1"
    // print as they are; aktpas 0 prints "passiv".
    const std::vector<Case> cases = {
        {"ohne_persnr", nullptr, "815", 1, Date::serial(2005, 11, 30), {"3", "", "0815", "30.10.2005", "aktiv", "nein"}},
        {"leere_persnr", "", "815", 1, Date::serial(2005, 3, 31), {"3", "", "0815", "31.2.2005", "aktiv", "nein"}},
        {"ohne_lohncode", "4711", nullptr, 0, Date::serial(2005, 1, 31), {"3", "4711", "", "31.0.2005", "passiv", "nein"}},
        {"lohncode_text", "P-17", "A1", 1, Date::serial(2005, 3, 31), {"3", "P-17", "A1", "31.2.2005", "aktiv", "ja"}},
        {"lohncode_7", "12", "7", 0, Date::serial(2006, 12, 31), {"3", "0012", "0007", "31.11.2006", "passiv", "ja"}},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.name);
        ContentFixture f(std::string("zeile_") + fall.name);
        // Writes a value as an SQL string literal, or NULL for nullptr, so a missing and an empty
        // personnel number can be told apart.
        const auto text = [](const char* v) { return v ? "'" + std::string(v) + "'" : std::string("NULL"); };
        f.sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, persnr, aktpas) VALUES (105, 12, 1, "
              + text(fall.persnr) + ", " + std::to_string(fall.aktpas) + ")");
        f.sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (3, 'Miete', 10, "
              + text(fall.lohncode) + ")");
        f.ctx->obj["ObjRdStatusDatum"] = Variant(fall.status);
        f.line(1, 3, "Miete", 100, 10, 10, 10, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
        f.frame.frame.SeitenwechselPruefen();
        f.frame.surface.clear();

        ChargeLinePrinter(*f.ctx, f.frame.frame).BeVorschrZeilendruck();

        const auto texts = f.frame.surface.texts();
        ASSERT_EQ(texts.size(), 8u);
        // Indexes 0 and 1 hold item text and net, so column 4 starts at index 2.
        for (std::size_t i = 0; i < fall.columns.size(); ++i)
            EXPECT_EQ(texts[2 + i].text, fall.columns[i]);
        // In every case the exported column still ends at 185.
        EXPECT_NEAR(texts[7].right(), 185, 1e-3);
    }
}

TEST(ChargeLine, WithoutUnitKeysTheLineEndsAfterTheNetAmount)
{
    ContentFixture f("zeile_ohne_schluessel");
    // A null unit number ends the line after the net amount with an empty text that closes it.
    f.ctx->be["BnBeNr"] = Variant::null();
    f.line(1, 3, "Miete", 100, 10, 10, 10, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
    f.frame.frame.SeitenwechselPruefen();
    f.frame.surface.clear();

    ChargeLinePrinter(*f.ctx, f.frame.frame).BeVorschrZeilendruck();

    const auto texts = f.frame.surface.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "100,00");
    EXPECT_EQ(texts[2].text, "");
    EXPECT_TRUE(texts[2].endsLine);
    EXPECT_TRUE(f.frame.errors.entries.empty());
}

TEST(ChargeLine, ItemNumbersOnRequestAndItemTextOfTwelveCharacters)
{
    ContentFixture f("zeile_ponr");
    // poNr adds the item number, two digits wide at x 9, in front of the item text.
    f.ctx->poNr = true;
    f.ctx->be["BnBeNr"] = Variant::null();
    f.line(1, 7, "Betriebskosten Heizung", 100, 20, 20, 20, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
    f.line(2, 8, "Lift", 10, 20, 20, 2, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
    f.frame.frame.SeitenwechselPruefen();
    f.frame.surface.clear();

    // One printer serves both lines; the work table's cursor decides which line it prints.
    ChargeLinePrinter lines(*f.ctx, f.frame.frame);
    f.zli.moveFirst();
    lines.BeVorschrZeilendruck();
    f.zli.moveNext();
    lines.BeVorschrZeilendruck();

    // Three texts per line: number, item text cut or padded to twelve characters, and net.
    const auto texts = f.frame.surface.printedTexts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].text, "07");
    EXPECT_DOUBLE_EQ(texts[0].x, 9);
    EXPECT_EQ(texts[1].text, "Betriebskost");
    EXPECT_EQ(texts[4].text, "Lift        ");
}

TEST(ChargeLine, StoredRateThatDiffersFromTheItemsCodeIsToldToTheRunNotWritten)
{
    ContentFixture f("zeile_mwst_korrektur");
    f.ctx->be["BnBeNr"] = Variant::null();
    // The stored row keeps rate 10, which matches the item's code.
    f.sql("INSERT INTO Vorschreibungen VALUES (105, 12, 3, 10, 350, '2005-03-01', '2005-12-31')");
    f.line(1, 3, "Miete", 350, 20, 10, 35, Date::serial(2005, 3, 1), Date::serial(2005, 12, 31));
    f.line(2, 4, "Lift", 10, 10, 10, 1, Date::serial(2005, 3, 1), Date::serial(2005, 12, 31));

    ChargeLinePrinter lines(*f.ctx, f.frame.frame);
    f.zli.moveFirst();
    lines.BeVorschrZeilendruck();
    f.zli.moveNext();
    lines.BeVorschrZeilendruck();

    // Only the line whose rate differs; the client's row stays as it is.
    ASSERT_EQ(f.ctx->vatCorrections.size(), 1u);
    // Only the first line's rates differ (20 against 10), so it alone is reported, with item 3,
    // the line's start date and 20.
    EXPECT_EQ(f.ctx->vatCorrections[0], std::make_tuple(3, Date::serial(2005, 3, 1), Currency::fromUnits(20)));
    // Printing leaves the stored rate at 10.
    EXPECT_EQ(f.value("SELECT VoPoMwstProzent FROM Vorschreibungen WHERE VoPoBeNr = 12").asCurrency(),
              Currency::fromUnits(10));
    EXPECT_TRUE(f.frame.errors.entries.empty());
}

TEST(ChargeLine, VatOfTenantsWithoutVatStatementIsRecomputedFromTheNetAmount)
{
    struct Case {
        Variant display;
        double net;
        double code;
        Currency expected;
    };
    // VAT is the net times the code percent, rounded to cents half away from zero: 33.33 at 20
    // gives 6.666, so 6.67; -10.25 at 10 gives -1.025, so -1.03. A null display flag counts like
    // 0, and flag 1 adds nothing.
    const std::vector<Case> cases = {
        {Variant(std::int32_t{0}), 33.33, 20, Currency::parse("6.67")},  // 6.666 rounds up
        {Variant(std::int32_t{0}), 10.25, 10, Currency::parse("1.03")},  // 1.025: half away from zero
        {Variant(std::int32_t{0}), -10.25, 10, Currency::parse("-1.03")},
        {Variant::null(), 100, 20, Currency::fromUnits(20)},
        {Variant(std::int32_t{1}), 100, 20, Currency()},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.net);
        ContentFixture f("zeile_noaust");
        f.ctx->be["BnMwstAusweis"] = fall.display;
        // Starting at 1 shows that the line adds to the running total and does not replace it.
        f.ctx->state().totals.vatNotShown = Currency::fromUnits(1);
        // The work table's VAT (here deliberately wrong) is not what counts.
        f.line(1, 3, "Miete", fall.net, fall.code, fall.code, 999, Date::serial(2005, 3, 1),
                Date::serial(2005, 3, 31));
        ChargeLinePrinter(*f.ctx, f.frame.frame).BeVorschrZeilendruck();
        EXPECT_EQ(f.ctx->state().totals.vatNotShown, Currency::fromUnits(1) + fall.expected);
    }
}

TEST(ChargeLine, AFailingColumnIsReportedAndTheRestOfTheLineIsPrinted)
{
    ContentFixture f("zeile_fehler");
    f.sql("INSERT INTO BestandnehmerDaten (BnObjNr, BnBeNr, BnBnNr, persnr, aktpas) VALUES (105, 12, 1, '4711', 1)");
    f.sql("INSERT INTO AllgPostenDaten (PoNr, PoKurzBezeich, PoMwstProz, Lohncode) VALUES (3, 'Miete', 10, '815')");
    // A null status date makes the deduction-month column fail; the error location is built from
    // the abbreviation.
    f.ctx->obj["ObjRdStatusDatum"] = Variant::null();
    f.ctx->abbreviation = "BeSAP";
    f.line(1, 3, "Miete", 100, 10, 10, 10, Date::serial(2005, 3, 1), Date::serial(2005, 3, 31));
    f.frame.frame.SeitenwechselPruefen();
    f.frame.surface.clear();

    ChargeLinePrinter(*f.ctx, f.frame.frame).BeVorschrZeilendruck();

    ASSERT_EQ(f.frame.errors.entries.size(), 1u);
    EXPECT_EQ(f.frame.errors.entries[0].location, "dllBeSAP, in BeVorschrZeilendruck");
    const auto texts = f.frame.surface.texts();
    // Seven texts instead of eight: the month is missing, so the active flag follows the wage code
    // at index 5.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[4].text, "0815");
    EXPECT_EQ(texts[5].text, "aktiv");
    EXPECT_EQ(texts[6].text, "ja");
    EXPECT_TRUE(texts[6].endsLine);
}

} // namespace
} // namespace zelsap::test
