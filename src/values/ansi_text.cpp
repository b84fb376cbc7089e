/*
 * Converts between UTF-8 and Windows-1252 one character at a time and classifies Windows-1252
 * letters. decodeAt does all UTF-8 decoding for toWindows1252, isValidUtf8 and IstBuchstabe. The
 * code page mapping is the table for 0x80..0x9F and identity elsewhere, applied by codePointOf and
 * reversed by byteOf. Malformed or unmappable input ends in error 5.
 */
#include "values/ansi_text.h"

#include "values/runtime_error.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace zelsap {
namespace {

// Code points of the bytes 0x80..0x9F; the unassigned bytes keep their own number.
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes outside 0x80..0x9F map to the code point of the same number, e.g. byte 0xE4 gives U+00E4.
char32_t codePointOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte; }

std::optional<unsigned char> byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // Other code points are searched in the table, and index i gives byte 0x80 + i. The
    // self-numbered entries map back this way too, and a code point found nowhere yields nullopt.
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Encodes by range: one byte below 0x80, two below 0x800, three below 0x10000, else four. For
// example, 0xE4 becomes 0xC3 0xA4. Code points from codePointOf never need four.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The position is one-based and points at the lead byte of the bad sequence.
[[noreturn]] void malformed(std::size_t pos)
{
    throw RuntimeError(vb_error::InvalidProcedureCall,
                       "Ungültige UTF-8-Zeichenfolge an Position " + std::to_string(pos + 1));
}

// Decodes the character at pos and moves pos past it; rejects overlong
// forms, surrogates and values beyond U+10FFFF.
char32_t decodeAt(const std::string& text, std::size_t& pos)
{
    const std::size_t start = pos;
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    // The lead byte's high bits give the count of continuation bytes and its low bits the first
    // payload bits. A stray continuation byte or a lead of 0xF8 and above falls into the else
    // branch.
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        malformed(start);
    }
    for (int i = 0; i < extra; ++i) {
        // Each continuation byte must be present and of the form 10xxxxxx; running off the end of
        // the text counts as malformed.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            malformed(start);
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // The minimum for each length rejects overlong forms: 0xC0 0x80 decodes to 0 with one extra
    // byte, which is below 0x80.
    static constexpr char32_t Minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        malformed(start);
    return cp;
}

std::string describe(char32_t cp, const std::string& utf8)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return "'" + utf8 + "' (" + code + ")";
}

} // namespace

std::string toWindows1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t cp = decodeAt(utf8, pos);
        const auto byte = byteOf(cp);
        // The message quotes the character's own UTF-8 bytes, from start to the decoded end, with
        // its U+ number.
        if (!byte)
            throw RuntimeError(vb_error::InvalidProcedureCall,
                               "Das Zeichen " + describe(cp, utf8.substr(start, pos - start)) +
                                   " kann im Zeichensatz Windows-1252 nicht dargestellt werden");
        out += static_cast<char>(*byte);
    }
    return out;
}

bool isValidUtf8(const std::string& text)
{
    // Validity is judged by letting decodeAt throw; an empty text is valid.
    try {
        for (std::size_t pos = 0; pos < text.size();)
            (void)decodeAt(text, pos);
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

std::string fromWindows1252(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes)
        appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
    return out;
}

bool isWindows1252Letter(unsigned char byte)
{
    // The letters of the code page by the Unicode letter categories the
    // platform's test follows: the Latin letters, the ordinal indicators ª º,
    // the micro sign µ, the modifier letter ˆ, ƒ Š Œ Ž š œ ž Ÿ and the
    // accented letters 0xC0..0xFF except the signs × and ÷.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return true;
    switch (byte) {
    case 0x83: case 0x88: case 0x8A: case 0x8C: case 0x8E:
    case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
        return true;
    case 0xD7: case 0xF7:
        return false;
    default:
        // Remaining bytes below 0xC0 are not letters; from 0xC0 up, only the two signs above are
        // excluded.
        return byte >= 0xC0;
    }
}

bool IstBuchstabe(const std::string& text)
{
    if (text.empty())
        return false;
    std::size_t pos = 0;
    // Only the first character is decoded. Malformed UTF-8 at the start throws rather than
    // returning false, while a character the code page lacks gives false.
    const auto byte = byteOf(decodeAt(text, pos));
    return byte && isWindows1252Letter(*byte);
}

} // namespace zelsap
