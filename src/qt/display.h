#pragma once
// Whether Qt can open windows here. Without a display QApplication aborts
// the whole process, which a host calling the component must never see.
#include <string>

namespace zelsap {

bool displayAvailable();

// Why no window can be shown, in German.
std::string noDisplayText();

} // namespace zelsap
