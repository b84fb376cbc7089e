#include "files/private_scratch_file.h"

#include "files/process_runs.h"
#include "values/runtime_error.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelsap {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t PathFileAccessError = 75;

// A folder only its owner can enter, and that owner is us.
bool ours(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::optional<OutputFolder> runtimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/')
        return std::nullopt;
    struct stat st {};
    if (::lstat(runtime, &st) != 0 || S_ISLNK(st.st_mode))
        return std::nullopt;
    try {
        OutputFolder folder(runtime);
        if (ours(folder.fd()))
            return folder;
    } catch (const RuntimeError&) {
    }
    return std::nullopt;
}

OutputFolder ownTemporaryFolder()
{
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    OutputFolder parent(temp.string());
    const std::string name = "zelsap-" + std::to_string(::geteuid());
    OutputFolder folder = parent.subfolder(name, true);
    struct stat st {};
    if (::fstat(folder.fd(), &st) != 0 || st.st_uid != ::geteuid())
        throw RuntimeError(PathFileAccessError, "Der Ordner " + folder.path()
                                                    + " gehört einem anderen Benutzer; Zwischendateien des Drucks "
                                                      "kommen nur in einen Ordner, den allein Sie lesen können.");
    // Made by us with a wider mask, or widened since: ours to close again.
    if (!ours(folder.fd()) && ::fchmod(folder.fd(), 0700) != 0)
        throw RuntimeError(PathFileAccessError, "Der Ordner " + folder.path() + " kann nicht auf 0700 gesetzt werden ("
                                                    + std::strerror(errno) + ")");
    return folder;
}

// The process of "PREFIX<pid>-xxxxxx…", or 0 when the name is none of ours.
long processOf(const std::string& name, const std::string& prefix)
{
    if (name.rfind(prefix, 0) != 0)
        return 0;
    const std::string rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9
        || rest.find_first_not_of("0123456789") != dash)
        return 0;
    return std::stol(rest.substr(0, dash));
}

// The files of processes that are gone, and whose lock nobody holds.
void removeDeadFiles(const OutputFolder& folder, const std::string& prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder.path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = processOf(name, prefix);
        if (pid <= 0 || processRuns(pid))
            continue;
        const int fd = folder.tryOpen(name, O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder.fd(), name.c_str(), 0);
        ::close(fd);
    }
}

} // namespace

OutputFolder privateScratchFolder()
{
    if (auto runtime = runtimeFolder())
        return std::move(*runtime);
    return ownTemporaryFolder();
}

PrivateScratchFile::PrivateScratchFile(const std::string& prefix, const std::string& suffix)
    : folder_(privateScratchFolder())
{
    removeDeadFiles(folder_, prefix);
    fd_ = folder_.createUnique(prefix + std::to_string(::getpid()) + "-", suffix, 0600, name_);
    // Held while the file lives: a run whose process number another PID
    // namespace cannot see is still known to live.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    path_ = folder_.pathOf(name_);
}

PrivateScratchFile::~PrivateScratchFile()
{
    ::unlinkat(folder_.fd(), name_.c_str(), 0);
    ::close(fd_);
}

} // namespace zelsap
