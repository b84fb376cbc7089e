#include "common/output_lock.h"

#include "common/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelsap {
namespace {

constexpr std::int32_t PathFileAccessError = 75;

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// The lock file may have been removed (and made anew) by its holder between
// our open and our lock: then what we locked is no longer the lock file.
bool stillTheLockFile(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

std::string lockPathFor(const std::string& target)
{
    const std::filesystem::path t(target);
    return (t.parent_path() / ("." + t.filename().string() + ".lock")).string();
}

OutputLock::OutputLock(OutputLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

OutputLock& OutputLock::operator=(OutputLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

bool OutputLock::tryLock(const std::string& target, const std::string& holder, std::string& heldBy)
{
    release();
    const std::string path = lockPathFor(target);
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            throw RuntimeError(PathFileAccessError,
                               "Fehler beim Zugriff auf Pfad/Datei: " + path + " (" + std::strerror(errno) + ")");
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            heldBy = readAll(fd);
            ::close(fd);
            return false;
        }
        if (!stillTheLockFile(fd, path)) {
            ::close(fd);
            continue;
        }
        // Who holds it is a courtesy for the one refused; it cannot fail the run.
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, holder.data(), holder.size(), 0) < 0)
            heldBy.clear();
        fd_ = fd;
        path_ = path;
        return true;
    }
}

void OutputLock::release() noexcept
{
    if (fd_ < 0)
        return;
    // Removed while still locked, so nobody takes a file that is going away.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

} // namespace zelsap
