#include "import/scratch_file.h"

#include "import/import_error.h"

#include "files/process_runs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zelsap {

namespace fs = std::filesystem;

namespace {

void syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        throw ImportError("Die neue Datei kann nicht auf die Platte geschrieben werden: " + reason);
    }
    ::close(fd);
}

std::string folderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// rename(2) that fails with EEXIST instead of replacing the target.
int renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}

constexpr std::string_view ScratchMark = ".teil-";

// The process that writes a scratch file named "….teil-PID" with or
// without a suffix of SQLite's, when the name is one.
std::optional<pid_t> writerOf(const std::string& name)
{
    const std::size_t mark = name.rfind(ScratchMark);
    if (mark == std::string::npos || mark == 0)
        return std::nullopt;
    std::size_t end = mark + ScratchMark.size();
    const std::size_t digits = end;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    const std::string suffix = name.substr(end);
    if (end == digits || end - digits > 9 || (!suffix.empty() && suffix != "-journal" && suffix != "-wal" && suffix != "-shm"))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(name.substr(digits, end - digits)));
}

// Imports that died (killed, or the machine went down) left their scratch
// files; an import into the folder removes them, as the export does with
// its own. Only regular files of this user whose writer is gone.
void removeLeftoversOfDeadImports(const std::string& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::optional<pid_t> writer = writerOf(name);
        if (!writer || *writer == ::getpid() || processRuns(*writer))
            continue;
        struct stat info {};
        if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlinkat(dir, name.c_str(), 0);
    }
    ::close(dir);
}

} // namespace

ScratchFile::ScratchFile(const std::string& target)
    : path_(target + std::string(ScratchMark) + std::to_string(::getpid()))
{
    removeLeftoversOfDeadImports(folderOf(target));
}

ScratchFile::~ScratchFile()
{
    if (placed_)
        return;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((path_ + suffix).c_str());
}

void ScratchFile::placeAt(const std::string& target, bool replace)
{
    syncPath(path_, O_RDONLY);
    const int rc = replace ? ::rename(path_.c_str(), target.c_str()) : renameNoReplace(path_, target);
    if (rc != 0) {
        if (errno == EEXIST)
            throw ImportError("Die Zieldatei existiert bereits, nichts geändert (--force ersetzt sie): " + target);
        throw ImportError("Die neue Datei kann nicht an ihren Platz gebracht werden: " + target + ": " +
                          std::strerror(errno));
    }
    placed_ = true;
    // The rename itself is durable once the folder is; the file is complete either way.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace zelsap
