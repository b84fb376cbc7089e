#pragma once
// The screen's list of font names, in the platform's order.
#include <string>
#include <vector>

namespace zelsap {

class FontList {
public:
    virtual ~FontList() = default;
    virtual std::vector<std::string> fontNames() const = 0;
};

// A list given in advance, for batch runs and tests.
class FixedFontList : public FontList {
public:
    FixedFontList() = default;
    explicit FixedFontList(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> fontNames() const override { return names_; }

private:
    std::vector<std::string> names_;
};

} // namespace zelsap
