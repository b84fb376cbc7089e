/*
 * Redirects the process's standard output and error into an unnamed scratch file while a Capture
 * lives, then counts and discards what arrived. The constructor keeps duplicates of the real
 * descriptors, and Capture swaps the file in and back. any and take read the file's offset, which
 * the redirected descriptors share with file_ because dup2 makes them refer to the same open file.
 */
#include "import/libmdb_messages.h"

#include "import/import_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

namespace zelsap {

namespace {

int scratchFile()
{
    std::error_code ec;
    std::string folder = std::filesystem::temp_directory_path(ec).string();
    if (ec)
        folder = "/tmp";
    // O_TMPFILE makes a file with no name in the folder, so nothing is left behind when it is
    // closed.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without unnamed files: a named one, gone at once.
        std::string name = folder + "/zelsap-libmdb-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    if (fd < 0)
        throw ImportError("Kein Platz für die Meldungen von libmdb im temporären Ordner " + folder + ".");
    return fd;
}

} // namespace

LibmdbMessages::LibmdbMessages() : file_(scratchFile())
{
    // Duplicates of the real outputs, to be put back after each Capture; -1 when duplicating
    // fails, and that stream then stays on the scratch file.
    savedOut_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    savedErr_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
}

LibmdbMessages::~LibmdbMessages()
{
    for (const int fd : {file_, savedOut_, savedErr_})
        if (fd >= 0)
            ::close(fd);
}

LibmdbMessages::Capture::Capture(LibmdbMessages& messages) : messages_(messages)
{
    // Text still buffered by stdio belongs to the old destination and must be written out before
    // the swap.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(messages_.file_, STDOUT_FILENO);
    ::dup2(messages_.file_, STDERR_FILENO);
}

LibmdbMessages::Capture::~Capture()
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (messages_.savedOut_ >= 0)
        ::dup2(messages_.savedOut_, STDOUT_FILENO);
    if (messages_.savedErr_ >= 0)
        ::dup2(messages_.savedErr_, STDERR_FILENO);
}

bool LibmdbMessages::any() const { return ::lseek(file_, 0, SEEK_CUR) > 0; }

std::int64_t LibmdbMessages::take()
{
    std::fflush(stdout);
    std::fflush(stderr);
    // The shared offset is the number of bytes written since the last truncation.
    const off_t size = ::lseek(file_, 0, SEEK_CUR);
    if (size <= 0)
        return 0;
    std::int64_t lines = 0;
    char last = '\n';
    std::array<char, 65536> buffer;
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(file_, buffer.data(), buffer.size(), at);
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i)
            lines += buffer[static_cast<std::size_t>(i)] == '\n';
        last = buffer[static_cast<std::size_t>(got - 1)];
        at += got;
    }
    if (last != '\n')
        ++lines; // a last line without its end
    // Emptying and rewinding the file lets the next count start at zero; the three bytes "a\nb"
    // count as two lines.
    if (::ftruncate(file_, 0) == 0)
        ::lseek(file_, 0, SEEK_SET);
    return lines;
}

std::string libmdbSummary(std::int64_t count)
{
    return "libmdb meldete " + std::to_string(count) + " Lesefehler";
}

} // namespace zelsap
