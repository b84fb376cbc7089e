#pragma once
// Digits written and read by hand: dates and amounts are turned into text
// and back hundreds of thousands of times a run, and the C library's
// formatted I/O costs more than everything else around them; keys and
// hashes are written as hexadecimal digits.
#include <cstddef>
#include <string>

namespace zelsap {

// `value` with at least `width` digits, zeros in front.
inline void appendPadded(std::string& out, unsigned long long value, int width = 1)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += '0';
    while (n > 0)
        out += digits[--n];
}

inline std::string padded(unsigned long long value, int width)
{
    std::string out;
    appendPadded(out, value, width);
    return out;
}

// `count` bytes as lower-case hexadecimal digits, two a byte.
inline void appendHex(std::string& out, const unsigned char* bytes, std::size_t count)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < count; ++i) {
        out += Digits[bytes[i] >> 4];
        out += Digits[bytes[i] & 0x0f];
    }
}

// The value of `count` digits at `text`; the caller has checked they are digits.
inline int digitsValue(const char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace zelsap
