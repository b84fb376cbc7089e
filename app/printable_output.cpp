/*
 * Wraps std::cout and std::cerr in PrintableBuffer for the life of a PrintableStandardStreams
 * object. Each write passes through xsputn, which hands plain runs on unchanged and replaces each
 * control character with an escape. sameLine lets callers escape line breaks and tabs inside a
 * name as well.
 */
#include "printable_output.h"

#include <cstring>
#include <iostream>
#include <string>

namespace zelsap::app {
namespace {

constexpr const char DeleteLine[] = "\r\x1b[K";

// Below 0x20 except newline and tab, plus DEL; carriage return and ESC both count, so both are
// escaped.
bool controlChars(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }

std::string escape(unsigned char c)
{
    if (c == '\r')
        return "\\r";
    static constexpr char Hex[] = "0123456789abcdef";
    // Example: ESC, 0x1b, is written as backslash, x, 1, b.
    return std::string("\\x") + Hex[c >> 4] + Hex[c & 0xf];
}

} // namespace

std::string sameLine(std::string_view name)
{
    std::string line;
    line.reserve(name.size());
    for (const char c : name) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else
            line += c;
    }
    return line;
}

PrintableBuffer::int_type PrintableBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char chars = traits_type::to_char_type(c);
    // A single character takes the same filtered path as a run.
    return xsputn(&chars, 1) == 1 ? c : traits_type::eof();
}

std::streamsize PrintableBuffer::xsputn(const char* s, std::streamsize n)
{
    // Only a write that is exactly the clear-line piece passes unescaped; the same bytes inside a
    // longer write are escaped.
    if (n == static_cast<std::streamsize>(std::strlen(DeleteLine)) && std::memcmp(s, DeleteLine, n) == 0)
        return target_->sputn(s, n);
    std::streamsize from = 0;
    for (std::streamsize i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!controlChars(c))
            continue;
        // On a failed write, the count of input characters handed on so far is returned.
        if (target_->sputn(s + from, i - from) != i - from)
            return from;
        const std::string ersatz = escape(c);
        if (target_->sputn(ersatz.data(), static_cast<std::streamsize>(ersatz.size())) !=
            static_cast<std::streamsize>(ersatz.size()))
            return i;
        from = i + 1;
    }
    if (target_->sputn(s + from, n - from) != n - from)
        return from;
    return n;
}

int PrintableBuffer::sync() { return target_->pubsync(); }

PrintableStandardStreams::PrintableStandardStreams()
    : out_(std::make_unique<PrintableBuffer>(std::cout.rdbuf())),
      err_(std::make_unique<PrintableBuffer>(std::cerr.rdbuf())), alterOut_(std::cout.rdbuf(out_.get())),
      alterErr_(std::cerr.rdbuf(err_.get()))
{
}

PrintableStandardStreams::~PrintableStandardStreams()
{
    std::cout.flush();
    std::cerr.flush();
    // The old buffers are put back in the body, before the members destroy the filters that the
    // streams point at.
    std::cout.rdbuf(alterOut_);
    std::cerr.rdbuf(alterErr_);
}

} // namespace zelsap::app
