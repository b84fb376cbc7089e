#pragma once
// A print surface whose device is chosen anew for every run: the export
// window keeps one for its whole life and hands each run the printer or
// PDF file picked in its printer box.
#include "protocol/print_surface.h"

#include <memory>

namespace zelsap {

class SwitchableSurface : public PrintSurface {
public:
    // Replaces the device; the previous one is destroyed (an unfinished
    // document on it is discarded).
    void setTarget(std::unique_ptr<PrintSurface> target) { target_ = std::move(target); }
    bool hasTarget() const { return target_ != nullptr; }

    int orientation() const override { return target().orientation(); }
    void setOrientation(int value) override { target().setOrientation(value); }
    int scaleMode() const override { return target().scaleMode(); }
    void setScaleMode(int mode) override { target().setScaleMode(mode); }
    double scaleLeft() const override { return target().scaleLeft(); }
    void setScaleLeft(double mm) override { target().setScaleLeft(mm); }
    double scaleTop() const override { return target().scaleTop(); }
    void setScaleTop(double mm) override { target().setScaleTop(mm); }
    double currentX() const override { return target().currentX(); }
    void setCurrentX(double mm) override { target().setCurrentX(mm); }
    double currentY() const override { return target().currentY(); }
    void setCurrentY(double mm) override { target().setCurrentY(mm); }
    std::string fontName() const override { return target().fontName(); }
    void setFontName(const std::string& name) override { target().setFontName(name); }
    double fontSize() const override { return target().fontSize(); }
    void setFontSize(double points) override { target().setFontSize(points); }
    bool fontBold() const override { return target().fontBold(); }
    void setFontBold(bool bold) override { target().setFontBold(bold); }
    bool fontUnderline() const override { return target().fontUnderline(); }
    void setFontUnderline(bool underline) override { target().setFontUnderline(underline); }
    std::string deviceName() const override { return target_ ? target_->deviceName() : std::string(); }
    std::string outputFile() const override { return target_ ? target_->outputFile() : std::string(); }
    void print(const std::string& text, LineEnd end) override { target().print(text, end); }
    double textWidth(const std::string& text) override { return target().textWidth(text); }
    double textHeight(const std::string& text) override { return target().textHeight(text); }
    void line(double x1, double x2, double y) override { target().line(x1, x2, y); }
    void newPage() override { target().newPage(); }
    void endDoc() override { target().endDoc(); }
    void killDoc() override { target().killDoc(); }

private:
    // Error 482 (printer error) while no device is chosen.
    PrintSurface& target() const;

    std::unique_ptr<PrintSurface> target_;
};

} // namespace zelsap
