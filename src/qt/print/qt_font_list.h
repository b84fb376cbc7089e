#pragma once
// The screen's font list from the font database. A metric-compatible face
// counts as the font it replaces, so that a layout written for the
// Windows fonts finds "its" font and gets the same widths.
#include "ui/font_list.h"

#include <string>

namespace zelsap {

class QtFontList : public FontList {
public:
    // The installed families; after each installed replacement the name of
    // the font it stands for, unless that font is installed itself.
    std::vector<std::string> fontNames() const override;
};

// The family to draw `name` with: the name itself when installed, else its
// installed metric-compatible replacement, else the name unchanged (the
// font system then picks the closest face).
std::string installedFamilyFor(const std::string& name);

// The metric-compatible replacement of a Windows font name, or "".
std::string metricCompatibleFace(const std::string& name);

} // namespace zelsap
