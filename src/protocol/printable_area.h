#pragma once
// Where the protocol puts ink on the paper, and whether a printer can print
// there: a printer that cannot print near the paper's edge loses what the
// protocol puts into that margin.
#include <string>

namespace zelsap {

// Millimetres from the paper's edges.
struct PaperMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The smallest box, in mm from the paper's top-left corner, that holds
// everything drawn on any page of a document.
class InkArea {
public:
    void add(double left, double top, double right, double bottom);
    bool empty() const { return empty_; }
    // Distances of the ink from the edges of paper of the given size.
    PaperMargins distances(double paperWidth, double paperHeight) const;

private:
    bool empty_ = true;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

inline constexpr double A4WidthMm = 210;
inline constexpr double A4HeightMm = 297;

// The warning for the margins of A4 paper the printer `printer` cannot
// print on and the ink reaches into, naming each margin with its width
// and how close the ink comes; empty when all ink is printable.
std::string unprintableMarginWarning(const std::string& printer, const InkArea& ink,
                                     const PaperMargins& unprintable);

} // namespace zelsap
