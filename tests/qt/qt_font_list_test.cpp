/*
 * Checks that the font list offers metric-compatible faces under the names of the fonts they
 * replace, and that a PDF print surface measures text set in those names with the widths of the
 * original faces. installedFamilyFor maps a requested family to the installed one and hands
 * unknown names back unchanged, and measuring text must not open a document on the surface.
 */
#include "qt/print/qt_font_list.h"

#include "qt/print/qt_print_surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelsap::test {
namespace {

// Plain linear search, enough for the short font lists these checks read.
bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(QtFontList, MetricCompatibleFacesCountAsTheFontsTheyReplace)
{
    const auto names = QtFontList().fontNames();
    for (const char* name : {"Arial Narrow", "Times New Roman", "Courier New", "Liberation Sans Narrow",
                             "Liberation Serif", "Liberation Mono"})
        EXPECT_TRUE(listed(names, name)) << name;
    // Both "Arial Narrow" and its replacement appear in the list, but the requested name must
    // appear only once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Arial Narrow"), 1);
    EXPECT_FALSE(listed(names, "Wingdings"));
    EXPECT_EQ(installedFamilyFor("Arial Narrow"), "Liberation Sans Narrow");
    EXPECT_EQ(installedFamilyFor("Liberation Serif"), "Liberation Serif");
    // A family that is neither installed nor replaced comes back as it was asked for.
    EXPECT_EQ(installedFamilyFor("Gibt es nicht"), "Gibt es nicht");
}

// Advance widths of the original faces in font units of 2048 per em; the
// replacements must give the same widths on the surface.
TEST(QtPrintSurface, WidthsMatchTheOriginalFonts)
{
    struct Case {
        const char* font;
        const char* text;
        // Advance width of one character in font units; every text is ten characters long, "Be-Nr
        // 0012" included, which is why the expected width multiplies by 10.
        double unitsPerChar;
    } cases[] = {
        {"Arial Narrow", "AAAAAAAAAA", 1120},
        {"Times New Roman", "AAAAAAAAAA", 1479},
        {"Courier New", "Be-Nr 0012", 1229},
    };
    auto surface = QtPrintSurface::pdf("/nonexistent/unused.pdf");
    surface->setFontSize(9);
    for (const auto& c : cases) {
        surface->setFontName(c.font);
        // Font units to em, then to points at 9 pt, then to millimetres; for Arial Narrow 10 ×
        // 1120 / 2048 = 5.469 em, × 9 = 49.22 pt, which is 17.36 mm, with 0.2 % (about 0.035 mm)
        // allowed.
        const double expected = 10 * c.unitsPerChar / 2048.0 * 9 / 72 * 25.4;
        EXPECT_NEAR(surface->textWidth(c.text), expected, expected * 0.002) << c.font;
    }
    EXPECT_FALSE(surface->documentOpen()) << "measuring starts no document";
}

} // namespace
} // namespace zelsap::test
