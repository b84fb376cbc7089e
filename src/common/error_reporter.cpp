/*
 * Converts any caught exception to a RuntimeError: one is passed through, a memory shortage gets
 * number 7, and anything else 51 with its text.
 */
#include "common/error_reporter.h"

#include <new>

namespace zelsap {

RuntimeError asRuntimeError(const std::exception& error)
{
    if (const auto* known = dynamic_cast<const RuntimeError*>(&error))
        return *known;
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return RuntimeError(7, "Nicht genügend Speicher");
    return RuntimeError(51, std::string("Interner Fehler: ") + error.what());
}

} // namespace zelsap
