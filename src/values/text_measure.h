#pragma once
// Measures printed text; the print surface provides the real one.
#include <string>

namespace zelsap {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of a UTF-8 text in the current font, in millimetres.
    virtual double textWidth(const std::string& text) = 0;
};

} // namespace zelsap
