#pragma once
// Access files store every number least significant byte first.
#include <cstdint>

namespace zelsap {

inline std::uint64_t littleEndian(const unsigned char* p, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

} // namespace zelsap
