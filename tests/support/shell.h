#pragma once
// Test servers start their scripts through the shell; their folders and
// paths go in quoted so that no character of them is read as shell syntax.
#include <string>

namespace zelsap::test {

inline std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace zelsap::test
