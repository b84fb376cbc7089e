/*
 * Resolves the chosen device for each forwarded call, raising error 482 while none is set.
 */
#include "protocol/switchable_surface.h"

#include "values/runtime_error.h"

namespace zelsap {

PrintSurface& SwitchableSurface::target() const
{
    if (!target_)
        throw RuntimeError(482, "Druckerfehler: kein Drucker gewählt");
    return *target_;
}

} // namespace zelsap
