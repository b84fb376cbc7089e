#pragma once
// What the commands print goes through a filter that writes control
// characters as escapes ("\x1b", "\r"): a file name is printed as it is,
// and a name with an escape sequence in it could otherwise rewrite the
// clerk's terminal or a log. Line breaks and tabs are the output's own; so
// is the progress line's "clear line" (carriage return, ESC [ K), which the
// progress display writes as one piece.
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace zelsap::app {

// A name printed inside a line, its line breaks and tabs escaped ("\n",
// "\t"): the filter leaves those alone as the output's own, and a file
// named "x\nSAP-Datei: y" would otherwise print a line of its own making.
std::string sameLine(std::string_view name);

// A stream buffer that hands everything on to `target`, control characters escaped.
class PrintableBuffer : public std::streambuf {
public:
    explicit PrintableBuffer(std::streambuf* target) : target_(target) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    std::streambuf* target_;
};

// For the life of the object, std::cout and std::cerr print through
// PrintableBuffer.
class PrintableStandardStreams {
public:
    PrintableStandardStreams();
    ~PrintableStandardStreams();
    PrintableStandardStreams(const PrintableStandardStreams&) = delete;
    PrintableStandardStreams& operator=(const PrintableStandardStreams&) = delete;

private:
    std::unique_ptr<PrintableBuffer> out_, err_;
    std::streambuf* alterOut_;
    std::streambuf* alterErr_;
};

} // namespace zelsap::app
