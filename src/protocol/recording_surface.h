#pragma once
// Records every operation on a surface while passing it on, so that tests
// can check texts and positions measured with the real fonts of the inner
// surface. Positions are the user coordinates in force at the time.
#include "protocol/print_surface.h"

#include <string>
#include <vector>

namespace zelsap {

struct RecordedOperation {
    enum class Kind { Text, Line, NewPage, EndDoc, KillDoc };

    Kind kind = Kind::Text;
    int page = 1;             // page of the current document, counted from 1
    std::string text;         // Text: the printed text
    double x = 0;             // Text: left edge; Line: x1
    double y = 0;             // Text: top edge; Line: y
    double x2 = 0;            // Line: right end
    double width = 0;         // Text: TextWidth at the time it was printed
    bool endsLine = false;    // Text: printed with LineEnd::EndLine
    std::string fontName;     // Text: font in force
    double fontSize = 0;
    bool bold = false;
    bool underline = false;

    double right() const { return x + width; }
};

class RecordingSurface : public PrintSurface {
public:
    explicit RecordingSurface(PrintSurface& inner) : inner_(inner) {}

    const std::vector<RecordedOperation>& operations() const { return operations_; }
    // Only the texts (empty texts that just end a line included).
    std::vector<RecordedOperation> texts() const;
    // Texts that are not empty, in order; handy for layout checks.
    std::vector<RecordedOperation> printedTexts() const;
    // The first printed text equal to `text`; error 5 when there is none.
    const RecordedOperation& find(const std::string& text) const;
    void clear() { operations_.clear(); }

    PrintSurface& inner() { return inner_; }

    int orientation() const override { return inner_.orientation(); }
    void setOrientation(int value) override { inner_.setOrientation(value); }
    int scaleMode() const override { return inner_.scaleMode(); }
    void setScaleMode(int mode) override { inner_.setScaleMode(mode); }
    double scaleLeft() const override { return inner_.scaleLeft(); }
    void setScaleLeft(double mm) override { inner_.setScaleLeft(mm); }
    double scaleTop() const override { return inner_.scaleTop(); }
    void setScaleTop(double mm) override { inner_.setScaleTop(mm); }
    double currentX() const override { return inner_.currentX(); }
    void setCurrentX(double mm) override { inner_.setCurrentX(mm); }
    double currentY() const override { return inner_.currentY(); }
    void setCurrentY(double mm) override { inner_.setCurrentY(mm); }
    std::string fontName() const override { return inner_.fontName(); }
    void setFontName(const std::string& name) override { inner_.setFontName(name); }
    double fontSize() const override { return inner_.fontSize(); }
    void setFontSize(double points) override { inner_.setFontSize(points); }
    bool fontBold() const override { return inner_.fontBold(); }
    void setFontBold(bool bold) override { inner_.setFontBold(bold); }
    bool fontUnderline() const override { return inner_.fontUnderline(); }
    void setFontUnderline(bool underline) override { inner_.setFontUnderline(underline); }
    std::string deviceName() const override { return inner_.deviceName(); }
    std::string outputFile() const override { return inner_.outputFile(); }
    double textWidth(const std::string& text) override { return inner_.textWidth(text); }
    double textHeight(const std::string& text) override { return inner_.textHeight(text); }

    void print(const std::string& text, LineEnd end) override;
    void line(double x1, double x2, double y) override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;

private:
    void record(RecordedOperation op);

    PrintSurface& inner_;
    std::vector<RecordedOperation> operations_;
    int page_ = 1;
};

} // namespace zelsap
