#pragma once
// The number of the RuntimeError a call raises; 0 when it raises none.
#include "values/runtime_error.h"

#include <cstdint>

namespace zelsap::test {

template <typename Call>
std::int32_t errorOf(Call&& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace zelsap::test
