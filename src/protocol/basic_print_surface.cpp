/*
 * Keeps position, scale and font for a print surface, on top of a device's measure and draw calls.
 * Printing draws at the current position shifted by the scale origin, then moves along the line or
 * down one line height.
 */
#include "protocol/basic_print_surface.h"

#include "values/runtime_error.h"

#include <algorithm>

namespace zelsap {

namespace {
constexpr std::int32_t InvalidPropertyValue = 380;

[[noreturn]] void invalidValue()
{
    throw RuntimeError(InvalidPropertyValue, "Ungültiger Eigenschaftswert");
}
} // namespace

BasicPrintSurface::BasicPrintSurface()
{
    font_.name = "Times New Roman";
    font_.size = 10;
}

void BasicPrintSurface::setOrientation(int value)
{
    // Only portrait orientation and the millimetre scale are accepted; any other value throws the
    // property-value error.
    if (value != OrientationPortrait)
        invalidValue();
    orientation_ = value;
}

void BasicPrintSurface::setScaleMode(int mode)
{
    if (mode != ScaleMillimetres)
        invalidValue();
    scaleMode_ = mode;
    // Choosing the scale mode puts the origin back at the printable area's corner.
    scaleLeft_ = 0;
    scaleTop_ = 0;
}

void BasicPrintSurface::setFontSize(double points)
{
    // The test is written as !(points > 0), so NaN is refused along with zero, negative sizes and
    // sizes over 2048.
    if (!(points > 0) || points > 2048)
        invalidValue();
    font_.size = points;
}

void BasicPrintSurface::print(const std::string& text, LineEnd end)
{
    if (!text.empty())
        drawText(font_, deviceX(currentX_), deviceY(currentY_), text);
    if (end == LineEnd::StayOnLine) {
        currentX_ += text.empty() ? 0.0 : measureWidth(font_, text);
    } else {
        currentY_ += measureLineHeight(font_);
        // A line end returns to the scale's left edge, not to the device's zero.
        currentX_ = scaleLeft_;
    }
}

double BasicPrintSurface::textWidth(const std::string& text)
{
    // The widest line of a text with line breaks, as the printer measures it.
    double widest = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty())
            widest = std::max(widest, measureWidth(font_, line));
        if (end == std::string::npos)
            return widest;
        start = end + 1;
    }
}

double BasicPrintSurface::textHeight(const std::string& text)
{
    // There is one line more than there are breaks, so empty text still takes one line height.
    auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    return static_cast<double>(lines) * measureLineHeight(font_);
}

void BasicPrintSurface::line(double x1, double x2, double y)
{
    drawLine(deviceX(x1), deviceX(x2), deviceY(y));
    currentX_ = x2;
    currentY_ = y;
}

} // namespace zelsap
