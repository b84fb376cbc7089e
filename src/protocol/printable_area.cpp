/*
 * Collects the bounding box of all ink drawn into a document and compares its distance from each
 * A4 edge with the printer's unprintable margins. From that it builds a German warning naming
 * every side where ink falls inside the margin.
 */
#include "protocol/printable_area.h"

#include "values/currency.h"
#include "values/format.h"

#include <algorithm>
#include <vector>

namespace zelsap {

namespace {

// Ink closer to the edge than the printer's margin by less than this is
// taken as printed: rounding in the device's units, not a lost stroke.
constexpr double ToleranceMm = 0.05;

std::string mm(double value) { return Format(Currency::fromDouble(value), "#,##0.00") + " mm"; }

} // namespace

void InkArea::add(double left, double top, double right, double bottom)
{
    // The first box is kept as it is; later boxes only widen it, so the box never shrinks.
    if (empty_) {
        left_ = left, top_ = top, right_ = right, bottom_ = bottom;
        empty_ = false;
        return;
    }
    left_ = std::min(left_, left);
    top_ = std::min(top_, top);
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, bottom);
}

PaperMargins InkArea::distances(double paperWidth, double paperHeight) const
{
    // Right and bottom are measured from the far edges: ink reaching x 200 on 210 mm paper leaves
    // 10 mm on the right.
    return {left_, top_, paperWidth - right_, paperHeight - bottom_};
}

std::string unprintableMarginWarning(const std::string& printer, const InkArea& ink,
                                     const PaperMargins& unprintable)
{
    if (ink.empty())
        return {};
    const PaperMargins reach = ink.distances(A4WidthMm, A4HeightMm);
    struct Side {
        const char* name;
        double margin;
        double ink;
    };
    const Side sides[] = {{"links", unprintable.left, reach.left},
                          {"oben", unprintable.top, reach.top},
                          {"rechts", unprintable.right, reach.right},
                          {"unten", unprintable.bottom, reach.bottom}};
    std::vector<std::string> lost;
    for (const Side& side : sides) {
        // With a 4.23 mm margin, ink 4.20 mm from the edge passes because 4.20 is not below 4.18;
        // ink at 3.00 mm is reported.
        if (side.ink < side.margin - ToleranceMm)
            lost.push_back(std::string(side.name) + " " + mm(side.margin) + " (das Protokoll druckt bis "
                           + mm(side.ink) + " an die Kante)");
    }
    if (lost.empty())
        return {};
    std::string text = "Der Drucker " + printer + " kann am Papierrand nicht drucken: ";
    for (std::size_t i = 0; i < lost.size(); ++i)
        text += (i ? ", " : "") + lost[i];
    return text + ". Was dort steht, fehlt auf dem Papier.";
}

} // namespace zelsap
