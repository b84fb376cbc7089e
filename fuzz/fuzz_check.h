#pragma once
// What the fuzz targets share: a property that fails stops the fuzzer with
// the input kept as a crash file, and the errors a call may raise.
#include "values/runtime_error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zelsap::fuzz {

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void check(bool holds, const std::string& what)
{
    if (!holds)
        fail(what);
}

// Runs the call; an error is accepted only with one of the given numbers.
// True when the call returned.
template <typename Call>
bool returnsOrRaises(std::initializer_list<std::int32_t> allowed, Call&& call)
{
    try {
        call();
        return true;
    } catch (const RuntimeError& error) {
        for (const std::int32_t number : allowed)
            if (error.number() == number)
                return false;
        fail("unexpected error " + std::to_string(error.number()) + ": " + error.what());
    }
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace zelsap::fuzz
