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
    bool rechts;
};
constexpr std::array<Column, 6> Columns = {{{10, false}, {35, false}, {70, false}, {125, true}, {155, true}, {185, true}}};

void zeile(PrintSurface& s, const std::vector<std::string>& zellen)
{
    for (std::size_t i = 0; i < Columns.size() && i < zellen.size(); ++i) {
        const Column& sp = Columns[i];
        s.setCurrentX(sp.rechts ? sp.x - s.textWidth(zellen[i]) : sp.x);
        s.print(zellen[i], PrintSurface::LineEnd::StayOnLine);
    }
    s.print("", PrintSurface::LineEnd::EndLine);
}

void rule(PrintSurface& s)
{
    const double y = s.currentY() + 0.5;
    s.line(Links, Right, y);
    s.setCurrentY(y + 1);
}

void header(PrintSurface& s, const std::string& titel, const std::string& untertitel, int seite)
{
    s.setCurrentY(Top);
    s.setCurrentX(Links);
    s.setFontBold(true);
    s.print(titel, PrintSurface::LineEnd::StayOnLine);
    s.setFontBold(false);
    const std::string seitenText = "Seite " + std::to_string(seite);
    s.setCurrentX(Right - s.textWidth(seitenText));
    s.print(seitenText, PrintSurface::LineEnd::EndLine);
    s.setCurrentX(Links);
    s.print(untertitel, PrintSurface::LineEnd::EndLine);
    s.print("", PrintSurface::LineEnd::EndLine);
    s.setFontBold(true);
    zeile(s, differenceColumns());
    s.setFontBold(false);
    rule(s);
}

} // namespace

void PrintDifferenceList(PrintSurface& s, const std::string& titel, const std::string& untertitel,
                           const std::vector<DifferenceRow>& lines, const SapDifference& differenz)
{
    s.setScaleMode(PrintSurface::ScaleMillimetres);
    s.setFontName("Arial");
    s.setFontSize(10);
    int seite = 1;
    header(s, titel, untertitel, seite);
    for (const DifferenceRow& z : lines) {
        if (s.currentY() > PageEnd) {
            s.newPage();
            header(s, titel, untertitel, ++seite);
        }
        zeile(s, differenceCells(z));
    }
    rule(s);
    s.setFontBold(true);
    zeile(s, differenceTotalCells(differenz));
    s.setFontBold(false);
    s.endDoc();
}

} // namespace zelsap
