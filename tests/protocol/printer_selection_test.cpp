/*
 * Tests printer selection and printer setup against an in-memory printer collection, registry,
 * combo box and error recorder. DruckerListeFuellen fills the combo either from the installed
 * printers or, when call parameter 55 is set, from the registry key that parameter 58 picks.
 * cmbPrinter_Click then makes the chosen entry the current printer. RegWertLesen reads registry
 * values by index. PrinterInitialisieren sets font, scale and origin on a surface, reporting a
 * failing step and carrying on.
 */
#include "protocol/printer_selection.h"

#include "support/fixed_metrics_surface.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

struct Listed {
    std::string text;
    std::int32_t itemData;
    friend bool operator==(const Listed&, const Listed&) = default;
};

std::vector<Listed> listed(const PlainPrinterComboBox& combo)
{
    std::vector<Listed> result;
    for (const auto& e : combo.entries())
        result.push_back({e.text, e.itemData});
    return result;
}

struct SelectionFixture {
    ListPrinterCollection printers;
    MemoryRegistry registry;
    RecordingErrorReporter errors;
    // Declared after the printers, registry and error recorder it takes, so those members are
    // built before it.
    PrinterSelection selection{printers, registry, errors};
    PlainPrinterComboBox combo;
    CallParameter parameter;

    SelectionFixture()
    {
        // Three printers with the second one current, so the shown index 1 and a click on index 2
        // can be told apart.
        printers.names = {"Buchhaltung_HP", "Empfang_Brother", "Lohn_Kyocera"};
        printers.current = "Empfang_Brother";
    }
};

TEST(PrinterSelection, ListsInstalledPrintersWithTheirPositionAndShowsTheCurrentOne)
{
    SelectionFixture f;
    f.selection.DruckerListeFuellen(f.combo, f.parameter);
    // Each entry's itemData is the printer's position in the collection.
    EXPECT_EQ(listed(f.combo), (std::vector<Listed>{{"Buchhaltung_HP", 0}, {"Empfang_Brother", 1},
                                                    {"Lohn_Kyocera", 2}}));
    EXPECT_EQ(f.combo.Text(), "Empfang_Brother");
    EXPECT_EQ(f.combo.ListIndex(), 1);

    // Choosing index 2 and clicking makes the third printer current with no error report.
    f.combo.setListIndex(2);
    f.selection.cmbPrinter_Click(f.combo);
    EXPECT_EQ(f.printers.current, "Lohn_Kyocera");
    EXPECT_TRUE(f.errors.entries.empty());
}

TEST(PrinterSelection, ShowsTheCurrentPrinterEvenWhenItIsNotListed)
{
    SelectionFixture f;
    // A current printer that is in no list: the combo still shows its name as text but selects no
    // entry, so ListIndex is -1.
    f.printers.current = "Druckt in Datei";
    // Setting 55 switches the list to the registry, and 58 = 2 picks DevicesKeyNt, which holds
    // only one printer here.
    f.parameter[55] = std::int16_t{1};
    f.parameter[58] = std::int16_t{2};
    f.registry.setString(RegistryRoot::CurrentUser, DevicesKeyNt, "Lohn_Kyocera", "winspool,Ne01:");
    f.selection.DruckerListeFuellen(f.combo, f.parameter);
    EXPECT_EQ(listed(f.combo), (std::vector<Listed>{{"Lohn_Kyocera", 0}}));
    EXPECT_EQ(f.combo.Text(), "Druckt in Datei");
    EXPECT_EQ(f.combo.ListIndex(), -1);
}

TEST(PrinterSelection, RegistryListFollowsParameter58)
{
    struct Case {
        Variant p58;
        std::vector<Listed> expected;
    } cases[] = {
        {std::int16_t{2}, {{"NT_Drucker_A", 0}, {"NT_Drucker_B", 1}}},
        {std::int32_t{1}, {{"W95_Drucker", 0}}},
        {"2", {{"NT_Drucker_A", 0}, {"NT_Drucker_B", 1}}},
        {std::int16_t{3}, {}},
        {Variant(), {}},
    };
    // A 16-bit 2, a 32-bit 1 and the text "2" each pick a key, while 3 and an empty Variant give
    // an empty list.
    for (const auto& c : cases) {
        SelectionFixture f;
        f.parameter[55] = "1";
        f.parameter[58] = c.p58;
        f.registry.setString(RegistryRoot::CurrentUser, DevicesKeyNt, "NT_Drucker_A", "winspool,Ne00:");
        f.registry.setString(RegistryRoot::CurrentUser, DevicesKeyNt, "NT_Drucker_B", "winspool,Ne01:");
        f.registry.setString(RegistryRoot::CurrentUser, DevicesKey95, "W95_Drucker", "winspool,LPT1:");
        // A value under LocalMachine must not appear in any of the lists.
        f.registry.setString(RegistryRoot::LocalMachine, "", "Anderswo", "x");
        f.selection.DruckerListeFuellen(f.combo, f.parameter);
        EXPECT_EQ(listed(f.combo), c.expected);
        // The shown text stays the collection's current printer, which none of these registry
        // lists contains.
        EXPECT_EQ(f.combo.Text(), "Empfang_Brother");
    }
}

TEST(PrinterSelection, RegistryListMadeFromTheCollectionSelectsTheSamePrinter)
{
    for (int p58 : {1, 2}) {
        SelectionFixture f;
        // With the collection written to the registry, both settings of 58 list the printers in
        // collection order.
        registerPrinterDevices(f.registry, f.printers);
        f.parameter[55] = std::int16_t{1};
        f.parameter[58] = std::int16_t(p58);
        f.selection.DruckerListeFuellen(f.combo, f.parameter);
        EXPECT_EQ(listed(f.combo), (std::vector<Listed>{{"Buchhaltung_HP", 0}, {"Empfang_Brother", 1},
                                                        {"Lohn_Kyocera", 2}}));
        f.combo.setListIndex(0);
        f.selection.cmbPrinter_Click(f.combo);
        EXPECT_EQ(f.printers.current, "Buchhaltung_HP");
        // The value at index 2 ends in Ne02:, matching the third printer's position.
        EXPECT_EQ(f.selection.RegWertLesen(RegistryRoot::CurrentUser, DevicesKeyNt, 2).data,
                  "winspool,Ne02:");
    }
}

TEST(PrinterSelection, RegWertLesenGivesTextsNumbersAndNotFound)
{
    SelectionFixture f;
    const std::string key = "Software\\Test";
    f.registry.setString(RegistryRoot::CurrentUser, key, "Drucker", "winspool,Ne00:");
    // Numbers come back as text: 7 as "007" and 0x01020304 as "16909060".
    f.registry.setDword(RegistryRoot::CurrentUser, key, "Zaehler", 7);
    f.registry.setDword(RegistryRoot::CurrentUser, key, "Gross", 0x01020304);
    // A string value with no data bytes reads as an empty text.
    f.registry.setValue(RegistryRoot::CurrentUser, key, {"Leer", RegSz, {}});
    f.registry.setValue(RegistryRoot::CurrentUser, key, {std::string(2048, 'N'), RegSz, {'x', 0}});

    struct Case {
        std::int32_t index;
        std::string name;
        std::string data;
    } cases[] = {
        {0, "Drucker", "winspool,Ne00:"},
        {1, "Zaehler", "007"},
        {2, "Gross", "16909060"},
        {3, "Leer", ""},
        {4, "", "Not Found"},  // the name does not fit the buffer
        {5, "", "Not Found"},
        {-1, "", "Not Found"},
    };
    // Indices follow the order the values were set; an index past the end or a negative one gives
    // an empty name and "Not Found".
    for (const auto& c : cases) {
        auto entry = f.selection.RegWertLesen(RegistryRoot::CurrentUser, key, c.index);
        EXPECT_EQ(entry.name, c.name) << c.index;
        EXPECT_EQ(entry.data, c.data) << c.index;
    }
    // A key that does not exist also gives "Not Found".
    EXPECT_EQ(f.selection.RegWertLesen(RegistryRoot::CurrentUser, "Software\\Fehlt", 0).data, "Not Found");
}

TEST(PrinterSelection, ClickWithoutAChosenEntryIsReportedAndChangesNothing)
{
    SelectionFixture f;
    f.selection.DruckerListeFuellen(f.combo, f.parameter);
    // A text that belongs to no entry leaves nothing chosen. The click is then reported once under
    // the form name, and the current printer is kept.
    f.combo.setText("Druckt in Datei");
    f.selection.cmbPrinter_Click(f.combo);
    ASSERT_EQ(f.errors.entries.size(), 1u);
    EXPECT_EQ(f.errors.entries[0].location, "rdnZELSAP, in cmbPrinter_Click");
    EXPECT_EQ(f.printers.current, "Empfang_Brother");
}

// A surface whose device refuses the page setup, as a printer driver may.
class RefusingSurface : public FixedMetricsSurface {
public:
    // Throws at the orientation step, so the test can check that the later steps of
    // PrinterInitialisieren still run.
    void setOrientation(int) override { throw RuntimeError(482, "Druckerfehler"); }
};

TEST(PrinterInitialisieren, ChoosesArialNarrowOnlyWhenTheScreenListsIt)
{
    struct Case {
        std::vector<std::string> fonts;
        const char* expected;
    } cases[] = {
        {{"DejaVu Sans", "Arial Narrow", "Liberation Serif"}, "Arial Narrow"},
        {{"DejaVu Sans", "Arial", "arial narrow"}, "Times New Roman"},
        {{}, "Times New Roman"},
    };
    // Only the exact name "Arial Narrow" counts: plain Arial, a lower-case spelling or an empty
    // list all give Times New Roman. The size becomes 9 whatever it was before.
    for (const auto& c : cases) {
        FixedMetricsSurface surface;
        RunState state;
        RecordingErrorReporter errors;
        // A different font and size set beforehand show that both are replaced.
        surface.setFontName("Courier New");
        surface.setFontSize(14);
        PrinterInitialisieren(surface, state, FixedFontList(c.fonts), errors);
        EXPECT_EQ(surface.fontName(), c.expected);
        EXPECT_DOUBLE_EQ(surface.fontSize(), 9);
        EXPECT_TRUE(errors.entries.empty());
    }
}

TEST(PrinterInitialisieren, SetsTheOriginFromTheMeasuredLineHeight)
{
    FixedMetricsSurface surface;
    RunState state;
    RecordingErrorReporter errors;
    // With a page limit of 260, currentY ends at 261, one more than the limit. The origin is
    // shifted to -9 on the left and -4.6 at the top.
    state.gPagesLimit = Currency::fromUnits(260);
    PrinterInitialisieren(surface, state, FixedFontList({"Arial Narrow"}), errors);
    EXPECT_EQ(state.gLinesHeight, Currency::parse("3.6"));
    EXPECT_EQ(surface.scaleMode(), PrintSurface::ScaleMillimetres);
    EXPECT_EQ(surface.orientation(), PrintSurface::OrientationPortrait);
    EXPECT_DOUBLE_EQ(surface.scaleLeft(), -9);
    EXPECT_DOUBLE_EQ(surface.scaleTop(), -4.6);
    EXPECT_DOUBLE_EQ(surface.currentY(), 261);
}

TEST(PrinterInitialisieren, AFailingStepIsReportedAndTheRestStillRuns)
{
    RefusingSurface surface;
    RunState state;
    RecordingErrorReporter errors;
    // The form name passed here is the one that appears in the reported location.
    PrinterInitialisieren(surface, state, FixedFontList({"Arial Narrow"}), errors, "rdnBeSAP");
    ASSERT_EQ(errors.entries.size(), 1u);
    EXPECT_EQ(errors.entries[0].location, "rdnBeSAP, in PrinterInitialisieren");
    EXPECT_EQ(errors.entries[0].number, 482);
    // Font and pen position are still set after the refused orientation; with no page limit set,
    // the pen ends at 1.
    EXPECT_EQ(surface.fontName(), "Arial Narrow");
    EXPECT_DOUBLE_EQ(surface.currentY(), 1);
}

} // namespace
} // namespace zelsap::test
