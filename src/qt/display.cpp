/*
 * Checks the environment for a display before Qt starts, treating an unset or empty variable as
 * absent.
 */
#include "qt/display.h"

#include <cstdlib>

namespace zelsap {

bool displayAvailable()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::string noDisplayText() { return "kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)"; }

} // namespace zelsap
