#pragma once
// A surface with simple, exact metrics for layout arithmetic in tests:
// every character is size * 0.2 mm wide (bold: * 1.1), a line is
// size * 0.4 mm high. Counts pages and documents like a device would.
// Header-only, so that every test program can use it.
#include "values/runtime_error.h"
#include "protocol/basic_print_surface.h"
#include "protocol/printer_selection.h"

#include <string>
#include <vector>

namespace zelsap::test {

class FixedMetricsSurface : public BasicPrintSurface {
public:
    static double charWidth(double size, bool bold) { return size * 0.2 * (bold ? 1.1 : 1.0); }
    static double lineHeight(double size) { return size * 0.4; }
    static std::size_t chars(const std::string& utf8)
    {
        std::size_t n = 0;
        for (unsigned char c : utf8) {
            if ((c & 0xC0) != 0x80)
                ++n;
        }
        return n;
    }

    std::string deviceName() const override { return "Testdrucker"; }
    void newPage() override { ++pages; }
    void endDoc() override { ++documentsEnded; }
    void killDoc() override { ++documentsKilled; }

    // The file the protocol goes to; empty: a printer.
    std::string file;
    std::string outputFile() const override { return file; }

    int pages = 1;
    int documentsEnded = 0;
    int documentsKilled = 0;
    std::vector<std::string> drawn;

protected:
    double measureWidth(const FontSpec& font, const std::string& text) override
    {
        return static_cast<double>(chars(text)) * charWidth(font.size, font.bold);
    }
    double measureLineHeight(const FontSpec& font) override { return lineHeight(font.size); }
    void drawText(const FontSpec&, double, double, const std::string& text) override { drawn.push_back(text); }
    void drawLine(double, double, double) override {}
};

// Installed printers held in a list.
class ListPrinterCollection : public PrinterCollection {
public:
    std::vector<std::string> names;
    std::string current;

    int count() const override { return static_cast<int>(names.size()); }
    std::string deviceName(int position) const override
    {
        if (position < 0 || position >= count())
            throw RuntimeError(vb_error::SubscriptOutOfRange, "Index außerhalb des gültigen Bereichs");
        return names[static_cast<std::size_t>(position)];
    }
    std::string currentDeviceName() const override { return current; }
    void setCurrent(int position) override { current = deviceName(position); }
};

} // namespace zelsap::test
