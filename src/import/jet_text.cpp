/*
 * Turns Jet text and Date/Time Extended values into UTF-8 strings. jet4Text first widens the
 * stored bytes into UTF-16 units, following the zero-byte switches of the compressed form when FF
 * FE leads. It then joins surrogate pairs and encodes each code point with putUtf8.
 * extendedDateText checks the fixed 19-digit layout and parses both numbers with digits. It
 * formats the day through Date and the time of day by hand.
 */
#include "import/jet_text.h"

#include "values/date.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace zelsap {

namespace {

// Encodes one code point in one to four bytes, chosen by its range; U+00E9 becomes C3 A9 (0xC0 |
// 0xE9 >> 6, then 0x80 | 0x29).
void putUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

constexpr std::uint32_t Replacement = 0xfffd;

bool isHigh(std::uint32_t unit) { return unit >= 0xd800 && unit < 0xdc00; }
bool isLow(std::uint32_t unit) { return unit >= 0xdc00 && unit < 0xe000; }

// Parses exactly `count` decimal digits starting at `from`; a sign, a stray character or a value
// past the 64-bit range gives nullopt. The caller must keep the range inside the text.
std::optional<std::uint64_t> digits(const std::string& text, std::size_t from, std::size_t count)
{
    std::uint64_t number = 0;
    const char* first = text.data() + from;
    const auto result = std::from_chars(first, first + count, number);
    if (result.ec != std::errc() || result.ptr != first + count)
        return std::nullopt;
    return number;
}

} // namespace

std::string jet4Text(const unsigned char* bytes, std::size_t length)
{
    std::u32string units; // UTF-16 units, widened
    units.reserve(length);
    if (length >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe) {
        bool compressed = true;
        // Starts in one-byte mode: FF FE 41 00 3A 04 gives 'A', then the zero switches to pairs,
        // and 3A 04 gives U+043A.
        for (std::size_t i = 2; i < length;) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                units += bytes[i++];
            } else if (i + 1 < length) {
                units += static_cast<char32_t>(bytes[i] | bytes[i + 1] << 8);
                i += 2;
            } else {
                // A two-byte unit cut off by the end is dropped.
                break;
            }
        }
    } else {
        // Plain UTF-16LE; an odd last byte is dropped.
        for (std::size_t i = 0; i + 1 < length; i += 2)
            units += static_cast<char32_t>(bytes[i] | bytes[i + 1] << 8);
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        // D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (isHigh(unit) && i + 1 < units.size() && isLow(units[i + 1])) {
            putUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (units[i + 1] - 0xdc00));
            ++i;
        } else {
            putUtf8(out, isHigh(unit) || isLow(unit) ? Replacement : unit);
        }
    }
    return out;
}

std::string extendedDateText(const std::string& stored)
{
    // 19 digits, ':', 19 digits, ':', the format's version.
    constexpr std::size_t Width = 19;
    if (stored.size() < 2 * Width + 2 || stored[Width] != ':' || stored[2 * Width + 1] != ':')
        return {};
    const auto days = digits(stored, 0, Width);
    const auto ticks = digits(stored, Width + 1, Width);
    constexpr std::uint64_t TicksPerSecond = 10'000'000;
    constexpr std::uint64_t TicksPerDay = 86'400 * TicksPerSecond;
    // 1.1.0001 … 31.12.9999
    if (!days || !ticks || *days > 3'652'058 || *ticks >= TicksPerDay)
        return {};
    // Days since 1.1.0001 as days since 30.12.1899, the epoch of Date.
    const Date date = Date::fromSerial(static_cast<std::int32_t>(*days) - 693'593);
    // Day 693593 becomes serial 0, that is 1899-12-30.
    std::string text = date.toIso();
    if (*ticks == 0)
        return text;
    // 45,000,000,000 ticks are 4500 seconds, printed as 01:15:00; ticks below one day keep the
    // hours under 24.
    const std::uint64_t seconds = *ticks / TicksPerSecond;
    char clock[32];
    std::snprintf(clock, sizeof clock, " %02u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    text += clock;
    if (const std::uint64_t fraction = *ticks % TicksPerSecond; fraction != 0) {
        std::snprintf(clock, sizeof clock, ".%07u", static_cast<unsigned>(fraction));
        std::string digitsText = clock;
        // A fraction of 5,000 ticks prints as .0005000 and is trimmed to .0005; the fraction is
        // non-zero, so a non-zero digit always stops the loop.
        while (digitsText.back() == '0')
            digitsText.pop_back();
        text += digitsText;
    }
    return text;
}

} // namespace zelsap
