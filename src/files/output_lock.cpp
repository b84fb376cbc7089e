#include "files/output_lock.h"

#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zelsap {
namespace {

constexpr std::int32_t PathFileAccessError = 75;
// A lock file of ours is a few lines; more is not ours and never read.
constexpr std::size_t HolderTextLimit = 1024;
constexpr std::size_t FieldLimit = 64;
constexpr const char* LockSuffix = ".lock";

std::string readHolderText(int fd)
{
    std::string text(HolderTextLimit, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// A field value as a message may show it: printable, short, one line.
bool printable(const std::string& value)
{
    if (value.empty() || value.size() > FieldLimit)
        return false;
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// The lock file may have been removed (and made anew) by its holder between
// our open and our lock: then what we locked is no longer the lock file.
bool stillTheLockFile(int fd, const OutputFolder& folder, const std::string& name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder.fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock file, opened if it is there, else made by us (`created`).
int openLockFile(const OutputFolder& folder, const std::string& name, bool& created)
{
    for (;;) {
        int fd = folder.tryOpen(name, O_RDWR);
        created = fd < 0 && errno == ENOENT;
        if (created)
            fd = folder.tryOpen(name, O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) // else made by another run meanwhile: opened as theirs
            folder.openFailed(name, errno, "Die Sperrdatei");
    }
}

[[noreturn]] void refuse(int fd, const std::string& message)
{
    ::close(fd);
    throw RuntimeError(PathFileAccessError, message);
}

} // namespace

std::function<void()>& lockFileOpenedSeam()
{
    static std::function<void()> seam;
    return seam;
}

LockHolder LockHolder::ofThisProcess(std::string workstation)
{
    char name[256] = {};
    std::string host = ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string("?");
    return {std::move(workstation), std::move(host), static_cast<std::int64_t>(::getpid())};
}

std::string LockHolder::text() const
{
    if (workstation.empty() && host.empty() && process == 0)
        return {};
    std::string text = "Arbeitsplatz " + (workstation.empty() ? std::string("?") : workstation);
    text += " (Rechner " + (host.empty() ? std::string("?") : host);
    if (process > 0)
        text += ", Prozess " + std::to_string(process);
    return text + ")";
}

std::string LockHolder::fileText() const
{
    return "arbeitsplatz=" + workstation + "\nrechner=" + host + "\nprozess=" + std::to_string(process) + "\n";
}

LockHolder LockHolder::fromFileText(const std::string& text)
{
    LockHolder holder;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (!printable(value))
            continue;
        if (key == "arbeitsplatz")
            holder.workstation = value;
        else if (key == "rechner")
            holder.host = value;
        else if (key == "prozess" && value.find_first_not_of("0123456789") == std::string::npos && value.size() < 10)
            holder.process = std::stoll(value);
    }
    return holder;
}

std::string lockPathFor(const std::string& target)
{
    const std::filesystem::path t(target);
    return (t.parent_path() / ("." + t.filename().string() + LockSuffix)).string();
}

bool isLockFileName(const std::string& name)
{
    const std::size_t suffix = std::strlen(LockSuffix);
    return name.size() > suffix + 1 && name[0] == '.' && name.compare(name.size() - suffix, suffix, LockSuffix) == 0;
}

OutputLock::OutputLock(OutputLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)), name_(std::move(other.name_))
{
}

OutputLock& OutputLock::operator=(OutputLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
    }
    return *this;
}

bool OutputLock::tryLock(const std::string& target, const LockHolder& holder, std::string& heldBy)
{
    release();
    OutputFolder folder = OutputFolder::of(target);
    const std::string name = std::filesystem::path(lockPathFor(target)).filename().string();
    const std::string path = folder.pathOf(name);
    for (;;) {
        bool created = false;
        const int fd = openLockFile(folder, name, created);
        if (lockFileOpenedSeam())
            lockFileOpenedSeam()();
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            refuse(fd, "Die Sperrdatei " + path + " ist keine gewöhnliche Datei.");
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            heldBy = LockHolder::fromFileText(readHolderText(fd)).text();
            ::close(fd);
            return false;
        }
        if (!stillTheLockFile(fd, folder, name)) {
            ::close(fd);
            continue;
        }
        if (!created) {
            // Left by a run that died, or not a lock file of ours at all: its
            // name is taken away and a file of our own made in its place, so
            // that nothing we did not make is ever written to.
            const bool removed = ::unlinkat(folder.fd(), name.c_str(), 0) == 0;
            if (!removed)
                refuse(fd, "Die Sperrdatei " + path + " kann nicht erneuert werden (" + std::strerror(errno) + ").");
            ::close(fd);
            continue;
        }
        // Who holds it is a courtesy for the one refused; it cannot fail the run.
        const std::string text = holder.fileText();
        if (::pwrite(fd, text.data(), text.size(), 0) < 0) {
        }
        fd_ = fd;
        folder_.emplace(std::move(folder));
        name_ = name;
        return true;
    }
}

void OutputLock::release() noexcept
{
    if (fd_ < 0)
        return;
    // Removed while still locked, so nobody takes a file that is going away.
    ::unlinkat(folder_->fd(), name_.c_str(), 0);
    ::close(fd_);
    fd_ = -1;
    folder_.reset();
}

} // namespace zelsap
