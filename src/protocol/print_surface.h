#pragma once
// The page-oriented drawing surface the protocol is printed on: the printer
// object of the original, reduced to what the printing procedures use.
//
// Coordinates are millimetres. A user coordinate (x, y) lies at
// (x - scaleLeft(), y - scaleTop()) millimetres from the top-left corner of
// the printable area. Text is placed by its top-left corner. Positions are
// plain doubles here; the page frame passes its fixed-point positions in.
#include "values/text_measure.h"

#include <string>

namespace zelsap {

class PrintSurface : public TextMeasure {
public:
    // The value of ScaleMode for millimetres; the only mode the surfaces know.
    static constexpr int ScaleMillimetres = 6;
    // The page-setup value for an upright page (the only layout supported).
    static constexpr int OrientationPortrait = 1;

    enum class LineEnd { StayOnLine, EndLine };

    ~PrintSurface() override = default;

    // Page setup. Setting the scale mode resets ScaleLeft and ScaleTop to 0.
    // Any mode other than millimetres, or any orientation other than
    // portrait, raises error 380 (invalid property value).
    virtual int orientation() const = 0;
    virtual void setOrientation(int value) = 0;
    virtual int scaleMode() const = 0;
    virtual void setScaleMode(int mode) = 0;
    virtual double scaleLeft() const = 0;
    virtual void setScaleLeft(double mm) = 0;
    virtual double scaleTop() const = 0;
    virtual void setScaleTop(double mm) = 0;

    // The next print position (top-left corner of the next text), in user
    // coordinates. Values are kept as set; changing the scale does not move them.
    virtual double currentX() const = 0;
    virtual void setCurrentX(double mm) = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentY(double mm) = 0;

    // The current font. Size in points; a name that is not installed keeps
    // the name (as the original does) and prints with the closest face.
    virtual std::string fontName() const = 0;
    virtual void setFontName(const std::string& name) = 0;
    virtual double fontSize() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual bool fontUnderline() const = 0;
    virtual void setFontUnderline(bool underline) = 0;

    // Name of the device the document goes to.
    virtual std::string deviceName() const = 0;
    // The file the document is written to; empty for a printer.
    virtual std::string outputFile() const { return {}; }

    // Prints a UTF-8 text at (CurrentX, CurrentY) in the current font.
    // StayOnLine: CurrentX moves behind the text, CurrentY stays.
    // EndLine: CurrentY advances by the line height of the current font and
    // CurrentX returns to the left edge of the printable area (= ScaleLeft).
    // An empty text draws nothing but still moves the position.
    virtual void print(const std::string& text, LineEnd end) = 0;

    // Width and height of a text in the current font, in mm. The height of
    // a one-line text is the line height the surface advances by.
    double textWidth(const std::string& text) override = 0;
    virtual double textHeight(const std::string& text) = 0;

    // A horizontal black rule from (x1, y) to (x2, y); afterwards
    // CurrentX = x2 and CurrentY = y.
    virtual void line(double x1, double x2, double y) = 0;

    // Ends the page; the next output starts on a new page.
    virtual void newPage() = 0;
    // Ends the document and hands it on (file written, job submitted).
    // The next output starts a new document.
    virtual void endDoc() = 0;
    // Discards the document: nothing of it is left or reaches the device.
    virtual void killDoc() = 0;
};

} // namespace zelsap
