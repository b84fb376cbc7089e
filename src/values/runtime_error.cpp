/*
 * Builds and throws the RuntimeError values the value code shares: write failures marked to stop
 * the run, overflow, and type mismatch.
 */
#include "values/runtime_error.h"

namespace zelsap {

RuntimeError writeFailure(std::int32_t number, const std::string& description)
{
    return RuntimeError(number, description).markStopsRun();
}

void throwOverflow() { throw RuntimeError(vb_error::Overflow, "Überlauf"); }

void throwTypeMismatch(const std::string& detail)
{
    throw RuntimeError(vb_error::TypeMismatch, "Typen unverträglich: " + detail);
}

} // namespace zelsap
