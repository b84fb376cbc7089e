#pragma once
// FormSkalieren on real windows: the factor of the per-user INI file and the
// screen width enlarges the window's size and position, its font, and the
// geometry and font of every control in it, never beyond the screen.
#include "ui/screen.h"

#include <optional>
#include <string>

class QWidget;

namespace zelsap {

// Multiplies left, top, width and height and the font size of every control
// of `form` by `factor`, and the form's own geometry and font when asked.
// Each font is multiplied once, whether it was set on the control or taken
// from the form; "Small Fonts" gives way to the form's font name.
void FormSkalieren(QWidget& form, float factor, bool formSize = true, bool formFont = true);

// The factor for `screen` from the INI file at `iniPath`, lowered so
// that the window keeps to the screen's available area, applied to `form`;
// returns it (nullopt: nothing was scaled).
std::optional<float> FormSkalieren(QWidget& form, const ScreenPort& screen, const std::string& iniPath);

// As above for the primary screen and the user's INI file.
std::optional<float> FormSkalieren(QWidget& form);

} // namespace zelsap
