#include "import/scratch_file.h"

#include "import/import_error.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

} // namespace

ScratchFile::ScratchFile(const std::string& target)
    : path_(target + ".teil-" + std::to_string(::getpid()))
{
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
