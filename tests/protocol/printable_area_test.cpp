/*
 * Checks unprintableMarginWarning against the ink of a protocol page: for each set of printer
 * margins, the warning names only the sides where the margin is wider than the ink's distance from
 * that paper edge, giving both figures in millimetres. It is empty when no side is affected or
 * when there is no ink.
 */
#include "protocol/printable_area.h"

#include <gtest/gtest.h>

namespace zelsap::test {
namespace {

// Ink of a protocol page: 15 mm from the left, 10.6 mm from the top, up to
// 200 mm across and 280 mm down.
InkArea protocolInk()
{
    InkArea ink;
    // The extent is the union of the boxes. Left 15 and top 10.6 come from the first box, and the
    // right edge 200 and bottom 280 from the second. The expected texts put these 10 mm and 17 mm
    // from their paper edges.
    ink.add(15, 10.6, 120, 40);
    ink.add(30, 200, 200, 280);
    return ink;
}

TEST(PrintableArea, WarnsOfEachMarginTheInkReachesIntoAndOfNoOther)
{
    struct Case {
        const char* name;
        PaperMargins margins;
        std::string warning;
    };
    // Margins equal to the ink's distance, as in the last case, give no warning; only a wider
    // margin does.
    const Case cases[] = {
        {"printer prints to the edge", {0, 0, 0, 0}, ""},
        {"laser printer, 6 mm", {6, 6, 6, 6}, ""},
        {"12.7 mm",
         {12.7, 12.7, 12.7, 12.7},
         "Der Drucker X kann am Papierrand nicht drucken: oben 12,70 mm (das Protokoll druckt bis 10,60 mm an die "
         "Kante), rechts 12,70 mm (das Protokoll druckt bis 10,00 mm an die Kante). Was dort steht, fehlt auf dem "
         "Papier."},
        {"wide left and bottom margins",
         {20, 5, 5, 20},
         "Der Drucker X kann am Papierrand nicht drucken: links 20,00 mm (das Protokoll druckt bis 15,00 mm an die "
         "Kante), unten 20,00 mm (das Protokoll druckt bis 17,00 mm an die Kante). Was dort steht, fehlt auf dem "
         "Papier."},
        {"ink exactly at the margin", {15, 10.6, 10, 17}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unprintableMarginWarning("X", protocolInk(), c.margins), c.warning);
    }
    // An empty ink area warns at no margin, however wide.
    EXPECT_EQ(unprintableMarginWarning("X", InkArea(), {50, 50, 50, 50}), "");
}

} // namespace
} // namespace zelsap::test
