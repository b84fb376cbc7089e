#pragma once
// Lines of a file read one at a time with a bound on their length, so that
// a file of any size, or one without a line end, never costs more memory
// than the longest line allowed.
#include <cstddef>
#include <string>

namespace zelsap {

class LineReader {
public:
    // Reads from the open descriptor (not closed here); `path` names it in errors.
    LineReader(int fd, std::string path, std::size_t maxLength);

    // The next line without its line end; false at the end of the file. A
    // line longer than the bound comes back empty with `tooLong` set, its
    // bytes skipped. Throws a RuntimeError 75 when a read fails.
    bool next(std::string& line, bool& tooLong);

private:
    bool fill();

    int fd_;
    std::string path_;
    std::size_t maxLength_;
    std::string buffer_;
    std::size_t start_ = 0;
    bool end_ = false;
};

} // namespace zelsap
