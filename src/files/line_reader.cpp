/*
 * Reads a descriptor in 64 KiB chunks into a buffer and hands out one line at a time, starting at
 * start_. next looks for the line end and skips a line longer than maxLength_ without keeping it.
 * At end of file it still returns a last line that has no line end.
 */
#include "files/line_reader.h"

#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zelsap {
namespace {

constexpr std::int32_t PathFileAccessError = 75;
constexpr std::size_t Chunk = 64 * 1024;

} // namespace

LineReader::LineReader(int fd, std::string path, std::size_t maxLength)
    : fd_(fd), path_(std::move(path)), maxLength_(maxLength)
{
}

bool LineReader::fill()
{
    if (end_)
        return false;
    // Consumed bytes are dropped before each read, so the buffer holds only the unfinished line
    // plus one new chunk.
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + Chunk);
    ssize_t n;
    while ((n = ::read(fd_, buffer_.data() + had, Chunk)) < 0 && errno == EINTR) {
    }
    if (n < 0)
        throw RuntimeError(PathFileAccessError, path_ + " kann nicht gelesen werden: " + std::strerror(errno));
    buffer_.resize(had + static_cast<std::size_t>(n));
    // After a zero-byte read, end_ makes every later call return false without reading again.
    end_ = n == 0;
    return n > 0;
}

bool LineReader::next(std::string& line, bool& tooLong)
{
    tooLong = false;
    line.clear();
    std::size_t searched = 0; // bytes after start_ known to hold no line end
    for (;;) {
        const std::size_t newline = buffer_.find('\n', start_ + searched);
        if (newline != std::string::npos) {
            tooLong = tooLong || newline - start_ > maxLength_;
            if (!tooLong)
                line.assign(buffer_, start_, newline - start_);
            start_ = newline + 1;
            return true;
        }
        // Once the unfinished line passes the bound, its bytes are discarded: start_ at the
        // buffer's end lets the next fill erase them.
        if (buffer_.size() - start_ > maxLength_) {
            // Only the line's end is still of interest: what came so far goes.
            tooLong = true;
            start_ = buffer_.size();
        }
        // Only bytes that arrive later are searched, so a long line is not scanned again after
        // each chunk.
        searched = buffer_.size() - start_;
        if (!fill()) {
            // The last line has no line end.
            if (start_ == buffer_.size() && !tooLong)
                return false;
            // With maxLength_ 5, a final "abcdef" with no line end comes back empty with tooLong
            // set; a shorter rest comes back as the last line.
            tooLong = tooLong || buffer_.size() - start_ > maxLength_;
            if (!tooLong)
                line = buffer_.substr(start_);
            start_ = buffer_.size();
            return true;
        }
    }
}

} // namespace zelsap
