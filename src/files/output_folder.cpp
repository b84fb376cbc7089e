/*
 * Holds a directory descriptor and opens, creates and inspects every name relative to it with
 * openat, mkdirat and fstatat. Each open through tryOpen adds O_NOFOLLOW, so a symbolic link at
 * the name fails to open. Errors become RuntimeError 75, and a link is named as one. A moved-from
 * folder keeps -1, so that only one object closes the descriptor.
 */
#include "files/output_folder.h"

#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zelsap {
namespace {

constexpr std::int32_t PathFileAccessError = 75;

[[noreturn]] void accessError(const std::string& path, int error, const char* what = "Die Datei")
{
    // ELOOP is what O_NOFOLLOW gives for a link, so it gets the link message instead of the
    // system's text.
    if (error == ELOOP)
        throw RuntimeError(PathFileAccessError, linkRefusal(what, path));
    throw RuntimeError(PathFileAccessError,
                       "Fehler beim Zugriff auf Pfad/Datei: " + path + " (" + std::strerror(error) + ")");
}

std::vector<std::string>& fixedParts()
{
    // The test parts are taken from the front, one per call, until the list is empty.
    static std::vector<std::string> parts;
    return parts;
}

std::string randomPart()
{
    if (!fixedParts().empty()) {
        std::string part = fixedParts().front();
        fixedParts().erase(fixedParts().begin());
        return part;
    }
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Each thread has its own generator, seeded once from random_device.
    static thread_local std::mt19937 generator{std::random_device{}()};
    // sizeof Letters counts the terminating zero, so sizeof Letters - 2 is the index of the last
    // of the 62 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string part(6, ' ');
    for (char& c : part)
        c = Letters[pick(generator)];
    return part;
}

} // namespace

void fixRandomParts(std::vector<std::string> parts) { fixedParts() = std::move(parts); }

// An empty path means the current folder; this is what of() passes for a bare file name, whose
// parent path is empty.
OutputFolder::OutputFolder(const std::string& path) : path_(path.empty() ? "." : path)
{
    // There is no O_NOFOLLOW here, because the folder itself may be a link and is followed this
    // once.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        accessError(path_, errno);
}

OutputFolder OutputFolder::of(const std::string& file)
{
    return OutputFolder(std::filesystem::path(file).parent_path().string());
}

OutputFolder::~OutputFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_))
{
}

// The folder's own descriptor is closed before it takes the other's. Self-assignment is skipped,
// as it would close the descriptor being kept.
OutputFolder& OutputFolder::operator=(OutputFolder&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

std::string OutputFolder::pathOf(const std::string& name) const
{
    return (std::filesystem::path(path_) / name).string();
}

int OutputFolder::tryOpen(const std::string& name, int flags, mode_t mode) const
{
    return ::openat(fd_, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

int OutputFolder::open(const std::string& name, int flags, mode_t mode) const
{
    const int fd = tryOpen(name, flags, mode);
    if (fd < 0)
        openFailed(name, errno);
    return fd;
}

void OutputFolder::openFailed(const std::string& name, int error, const char* what) const
{
    accessError(pathOf(name), error, what);
}

int OutputFolder::createUnique(const std::string& prefix, const std::string& suffix, mode_t mode,
                               std::string& name) const
{
    // O_EXCL fails on any existing name, a link included, so only a newly created file is
    // returned. A clash draws a new name; after 101 tries, or on any other error, the last name is
    // reported.
    for (int attempt = 0;; ++attempt) {
        name = prefix + randomPart() + suffix;
        const int fd = tryOpen(name, O_RDWR | O_CREAT | O_EXCL, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST || attempt == 100)
            accessError(pathOf(name), errno);
    }
}

OutputFolder OutputFolder::subfolder(const std::string& name, bool create) const
{
    // An existing name is accepted here; whether it is a folder or a link is settled by the open
    // below.
    if (create && ::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST)
        accessError(pathOf(name), errno);
    const int fd = tryOpen(name, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        // O_NOFOLLOW on a link to a folder fails with ENOTDIR, not ELOOP.
        struct stat st {};
        // errno is saved before fstatat can change it.
        const int error = errno;
        // fstatat with AT_SYMLINK_NOFOLLOW tells whether the name is a link, so that it gets the
        // link message; otherwise the open's own error is reported.
        accessError(pathOf(name),
                    ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) ? ELOOP : error,
                    "Der Ordner");
    }
    return OutputFolder(fd, pathOf(name));
}

void OutputFolder::sync() const noexcept
{
    // Syncing the folder's descriptor is what makes renames and new names in it durable. Its
    // result is not looked at, which is how this never throws.
    if (fd_ >= 0)
        ::fsync(fd_);
}

std::string linkRefusal(const std::string& what, const std::string& path)
{
    return what + " " + path + " ist ein symbolischer Link; ein Export schreibt nie durch einen Link.";
}

bool isSymbolicLink(const std::string& path)
{
    struct stat st {};
    // lstat looks at the link itself, and a path that does not exist gives false.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace zelsap
