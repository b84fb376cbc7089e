#pragma once
// libmdb writes its complaints about a damaged file straight to the
// standard error and output of the process, and some of them millions of
// times. While a Capture lives they go to a scratch file instead, where they
// are only counted: the clerk gets one German line, never libmdb's own.
#include <cstdint>
#include <string>

namespace zelsap {

class LibmdbMessages {
public:
    LibmdbMessages();
    ~LibmdbMessages();
    LibmdbMessages(const LibmdbMessages&) = delete;
    LibmdbMessages& operator=(const LibmdbMessages&) = delete;

    // Standard output and error go to the scratch file for the scope's life.
    class Capture {
    public:
        explicit Capture(LibmdbMessages& messages);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        LibmdbMessages& messages_;
    };

    // Whether libmdb has written anything since the last take().
    bool any() const;
    // The number of lines written since the last take(); starts counting anew.
    std::int64_t take();

private:
    int file_ = -1;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

// "libmdb meldete N Lesefehler" with the count, for the end of a message.
std::string libmdbSummary(std::int64_t count);

} // namespace zelsap
