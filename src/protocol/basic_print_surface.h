#pragma once
// The bookkeeping every print surface shares: page setup, scale, current
// position and font, and how printing moves the position. A device only
// measures and draws, in millimetres from the top-left corner of the
// printable area.
#include "protocol/print_surface.h"

#include <string>

namespace zelsap {

struct FontSpec {
    std::string name;
    double size = 0;  // points
    bool bold = false;
    bool underline = false;
};

class BasicPrintSurface : public PrintSurface {
public:
    BasicPrintSurface();

    int orientation() const override { return orientation_; }
    void setOrientation(int value) override;
    int scaleMode() const override { return scaleMode_; }
    void setScaleMode(int mode) override;
    double scaleLeft() const override { return scaleLeft_; }
    void setScaleLeft(double mm) override { scaleLeft_ = mm; }
    double scaleTop() const override { return scaleTop_; }
    void setScaleTop(double mm) override { scaleTop_ = mm; }

    double currentX() const override { return currentX_; }
    void setCurrentX(double mm) override { currentX_ = mm; }
    double currentY() const override { return currentY_; }
    void setCurrentY(double mm) override { currentY_ = mm; }

    std::string fontName() const override { return font_.name; }
    void setFontName(const std::string& name) override { font_.name = name; }
    double fontSize() const override { return font_.size; }
    void setFontSize(double points) override;
    bool fontBold() const override { return font_.bold; }
    void setFontBold(bool bold) override { font_.bold = bold; }
    bool fontUnderline() const override { return font_.underline; }
    void setFontUnderline(bool underline) override { font_.underline = underline; }

    void print(const std::string& text, LineEnd end) override;
    double textWidth(const std::string& text) override;
    double textHeight(const std::string& text) override;
    void line(double x1, double x2, double y) override;

    const FontSpec& font() const { return font_; }

protected:
    // Width of one line of text and the line height of a font, in mm.
    virtual double measureWidth(const FontSpec& font, const std::string& text) = 0;
    virtual double measureLineHeight(const FontSpec& font) = 0;
    // Draws with the text's top-left corner at (left, top), in mm from the
    // printable area's top-left corner.
    virtual void drawText(const FontSpec& font, double left, double top, const std::string& text) = 0;
    virtual void drawLine(double x1, double x2, double y) = 0;

private:
    double deviceX(double x) const { return x - scaleLeft_; }
    double deviceY(double y) const { return y - scaleTop_; }

    int orientation_ = OrientationPortrait;
    int scaleMode_ = ScaleMillimetres;
    double scaleLeft_ = 0;
    double scaleTop_ = 0;
    double currentX_ = 0;
    double currentY_ = 0;
    FontSpec font_;
};

} // namespace zelsap
