/*
 * Prints the difference list straight onto a print surface. Each page opens with the title, page
 * number, subtitle and bold column heads. Rows follow until the position passes the page end, and
 * a rule and a bold total close the document.
 */
#include "protocol/difference_list.h"

#include <array>

namespace zelsap {
namespace {

constexpr double Top = 10;
constexpr double PageEnd = 270;
constexpr double Links = 10;
constexpr double Right = 185;

// Kind, personnel number and wage code from their left edge; the amounts
// up to their right edge.
struct Column {
    double x;
    bool right;
};
// There is one entry per column of differenceColumns, in the same order.
constexpr std::array<Column, 6> Columns = {{{10, false}, {35, false}, {70, false}, {125, true}, {155, true}, {185, true}}};

void line(PrintSurface& s, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < Columns.size() && i < cells.size(); ++i) {
        const Column& sp = Columns[i];
        // A right-aligned cell starts its own width left of its edge: a 20 mm amount ending at 185
        // starts at 165.
        s.setCurrentX(sp.right ? sp.x - s.textWidth(cells[i]) : sp.x);
        s.print(cells[i], PrintSurface::LineEnd::StayOnLine);
    }
    s.print("", PrintSurface::LineEnd::EndLine);
}

void rule(PrintSurface& s)
{
    // The rule sits half a millimetre below the current line, and the next line starts one
    // millimetre under it.
    const double y = s.currentY() + 0.5;
    s.line(Links, Right, y);
    s.setCurrentY(y + 1);
}

void header(PrintSurface& s, const std::string& title, const std::string& subtitle, int page)
{
    s.setCurrentY(Top);
    s.setCurrentX(Links);
    s.setFontBold(true);
    s.print(title, PrintSurface::LineEnd::StayOnLine);
    s.setFontBold(false);
    const std::string pagesText = "Seite " + std::to_string(page);
    s.setCurrentX(Right - s.textWidth(pagesText));
    s.print(pagesText, PrintSurface::LineEnd::EndLine);
    s.setCurrentX(Links);
    s.print(subtitle, PrintSurface::LineEnd::EndLine);
    s.print("", PrintSurface::LineEnd::EndLine);
    s.setFontBold(true);
    line(s, differenceColumns());
    s.setFontBold(false);
    rule(s);
}

} // namespace

void PrintDifferenceList(PrintSurface& s, const std::string& title, const std::string& subtitle,
                           const std::vector<DifferenceRow>& lines, const SapDifference& difference)
{
    s.setScaleMode(PrintSurface::ScaleMillimetres);
    s.setFontName("Arial");
    s.setFontSize(10);
    int page = 1;
    header(s, title, subtitle, page);
    for (const DifferenceRow& z : lines) {
        // The check comes before each row, so a page may run one row past 270 mm; the total line
        // skips this check.
        if (s.currentY() > PageEnd) {
            s.newPage();
            header(s, title, subtitle, ++page);
        }
        line(s, differenceCells(z));
    }
    rule(s);
    s.setFontBold(true);
    line(s, differenceTotalCells(difference));
    s.setFontBold(false);
    s.endDoc();
}

} // namespace zelsap
