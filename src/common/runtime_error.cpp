#include "common/runtime_error.h"

namespace zelsap {

void throwOverflow() { throw RuntimeError(vb_error::Overflow, "Überlauf"); }

void throwTypeMismatch(const std::string& detail)
{
    throw RuntimeError(vb_error::TypeMismatch, "Typen unverträglich: " + detail);
}

} // namespace zelsap
