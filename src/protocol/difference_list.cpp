#include "protocol/difference_list.h"

#include <array>

namespace zelsap {
namespace {

constexpr double Oben = 10;
constexpr double Seitenende = 270;
constexpr double Links = 10;
constexpr double Rechts = 185;

// Kind, personnel number and wage code from their left edge; the amounts
// up to their right edge.
struct Spalte {
    double x;
    bool rechts;
};
constexpr std::array<Spalte, 6> Spalten = {{{10, false}, {35, false}, {70, false}, {125, true}, {155, true}, {185, true}}};

void zeile(PrintSurface& s, const std::vector<std::string>& zellen)
{
    for (std::size_t i = 0; i < Spalten.size() && i < zellen.size(); ++i) {
        const Spalte& sp = Spalten[i];
        s.setCurrentX(sp.rechts ? sp.x - s.textWidth(zellen[i]) : sp.x);
        s.print(zellen[i], PrintSurface::LineEnd::StayOnLine);
    }
    s.print("", PrintSurface::LineEnd::EndLine);
}

void linie(PrintSurface& s)
{
    const double y = s.currentY() + 0.5;
    s.line(Links, Rechts, y);
    s.setCurrentY(y + 1);
}

void kopf(PrintSurface& s, const std::string& titel, const std::string& untertitel, int seite)
{
    s.setCurrentY(Oben);
    s.setCurrentX(Links);
    s.setFontBold(true);
    s.print(titel, PrintSurface::LineEnd::StayOnLine);
    s.setFontBold(false);
    const std::string seitenText = "Seite " + std::to_string(seite);
    s.setCurrentX(Rechts - s.textWidth(seitenText));
    s.print(seitenText, PrintSurface::LineEnd::EndLine);
    s.setCurrentX(Links);
    s.print(untertitel, PrintSurface::LineEnd::EndLine);
    s.print("", PrintSurface::LineEnd::EndLine);
    s.setFontBold(true);
    zeile(s, differenzSpalten());
    s.setFontBold(false);
    linie(s);
}

} // namespace

void DifferenzListeDrucken(PrintSurface& s, const std::string& titel, const std::string& untertitel,
                           const std::vector<Differenz>& zeilen, const SapDifference& differenz)
{
    s.setScaleMode(PrintSurface::ScaleMillimetres);
    s.setFontName("Arial");
    s.setFontSize(10);
    int seite = 1;
    kopf(s, titel, untertitel, seite);
    for (const Differenz& z : zeilen) {
        if (s.currentY() > Seitenende) {
            s.newPage();
            kopf(s, titel, untertitel, ++seite);
        }
        zeile(s, differenzZellen(z));
    }
    linie(s);
    s.setFontBold(true);
    zeile(s, differenzGesamtZellen(differenz));
    s.setFontBold(false);
    s.endDoc();
}

} // namespace zelsap
