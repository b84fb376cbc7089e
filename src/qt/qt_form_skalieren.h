#pragma once
// FormSkalieren on a real window: the form and each of its controls get
// left, top, width, height and font size multiplied by the factor the
// per-user INI file and the screen width give.
#include <optional>
#include <string>

class QWidget;

namespace zelsap {

// `groesse`: the form's own size and position too; `schrift`: its own font
// too. Returns the factor applied; nothing when the form is not scaled.
std::optional<float> FormSkalieren(QWidget& form, bool groesse, bool schrift, int bildschirmBreite,
                                   const std::string& iniPfad);

// As above with the form's screen and the user's INI file.
std::optional<float> FormSkalieren(QWidget& form, bool groesse = true, bool schrift = true);

} // namespace zelsap
