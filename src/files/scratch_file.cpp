/*
 * Writes an output under the hidden name ".NAME.zelsap-XXXXXX" in the target's open folder,
 * created 0600 and then given the target's owner and mode, and puts it in place by rename relative
 * to that folder. A ScratchFile is written through fd(), then synced and closed, then either
 * renamed over the target (commitTo), renamed only when the name is free (commitAsNew), handed
 * over (release) or removed with any SQLite companions (discard). Once committed or released,
 * later commits and discards do nothing. The stale-file sweep maps scratch names back to their
 * targets and removes only those whose target's lock it holds or can take.
 */
#include "files/scratch_file.h"

#include "files/output_lock.h"
#include "values/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdio.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zelsap {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t PathFileAccessError = 75;
constexpr std::int32_t DeviceIoError = 57;
constexpr const char* Marker = ".zelsap-";
constexpr std::size_t RandomPart = 6; // OutputFolder::createUnique's random characters

// What SQLite keeps beside a database written into a scratch file.
constexpr std::string_view DatabaseCompanions[] = {"-journal", "-wal", "-shm"};

std::string reason() { return std::strerror(errno); }

// The target a scratch file name (or its database's companion) belongs to;
// empty when it is none.
std::string targetOfScratch(std::string name)
{
    // Companions are stripped first, so a database's "-wal" file maps to the same target as the
    // database. For example, ".wsasap.txt.zelsap-abc123-wal" becomes ".wsasap.txt.zelsap-abc123".
    for (const std::string_view companion : DatabaseCompanions)
        if (name.size() > companion.size() && name.ends_with(companion)) {
            name.resize(name.size() - companion.size());
            break;
        }
    // rfind picks the last marker, so a target whose own name contains ".zelsap-" still parses. In
    // the example the marker is at 11 and the length must be 11 + 8 + 6 = 25; the result is
    // substr(1, 10) = "wsasap.txt". A marker below 2 would leave an empty target name.
    const auto marker = name.rfind(Marker);
    if (name.empty() || name[0] != '.' || marker == std::string::npos || marker < 2
        || name.size() != marker + std::strlen(Marker) + RandomPart)
        return {};
    return name.substr(1, marker - 1);
}

void takeOverAttributes(int fd, const OutputFolder& folder, const std::string& target)
{
    struct stat old {};
    // Only a regular file counts; a link, folder or missing name leaves the scratch file with the
    // default mode of a new file.
    if (::fstatat(folder.fd(), target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        // Only root may give a file away; for anyone else it stays theirs.
        // Permissions are a courtesy: a file that keeps its private mode stays usable.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 || ::fchmod(fd, old.st_mode & 07777) != 0) {
        }
        return;
    }
    // umask can only be read by setting it, so it is restored at once. With umask 022 the file
    // gets 0644, as a plain create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
    }
}

} // namespace

std::string resolvedOutputPath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return path;
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
    return ec ? absolute.string() : (folder / absolute.filename()).string();
}

bool isScratchFileName(const std::string& name) { return !targetOfScratch(name).empty(); }

namespace {

OutputFolder folderStoppingRun(const std::string& target)
{
    try {
        return OutputFolder::of(target);
    } catch (RuntimeError& e) {
        e.markStopsRun();
        throw;
    }
}

} // namespace

// The path is resolved the same way for the folder and for the name. A folder that cannot be
// opened is marked to stop the run.
ScratchFile::ScratchFile(std::string target)
    : ScratchFile(folderStoppingRun(resolvedOutputPath(target)),
                  fs::path(resolvedOutputPath(target)).filename().string())
{
}

ScratchFile::ScratchFile(OutputFolder folder, const std::string& name)
    : folder_(std::move(folder)), name_(name), target_(folder_.pathOf(name))
{
    try {
        // Private until it holds what it should: the target's permissions come after.
        fd_ = folder_.createUnique("." + name_ + Marker, "", 0600, scratchName_);
    } catch (RuntimeError& e) {
        e.markStopsRun();
        throw;
    }
    path_ = folder_.pathOf(scratchName_);
    takeOverAttributes(fd_, folder_, name_);
}

void ScratchFile::sync()
{
    // EINVAL means the file cannot be synced at all, so it is not treated as a write failure.
    if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL)
        throw writeFailure(DeviceIoError, "Fehler beim Geräte-E/A beim Schreiben von " + target_ + " (" + reason() + ")");
}

void ScratchFile::close()
{
    // After vacate(), something else has made a new file under the scratch name. It is reopened by
    // name without following a link, read-only, only to sync and close it.
    if (vacated_) {
        vacated_ = false;
        // What the engine made in its place; no link of someone else's.
        fd_ = ::openat(folder_.fd(), scratchName_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0)
            throw writeFailure(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path_ + " (" + reason() + ")");
    }
    if (fd_ < 0)
        return;
    sync();
    // fd_ is cleared before close, so a failed close is not repeated by discard or a later close.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw writeFailure(DeviceIoError, "Fehler beim Geräte-E/A beim Schließen von " + target_ + " (" + reason() + ")");
}

void ScratchFile::commitTo(const std::string& name)
{
    // A committed or released file makes a repeated commit a no-op.
    if (committed_ || path_.empty())
        return;
    close();
    // Only ever a name in the scratch file's own folder, replaced by name.
    const std::string newName = fs::path(name).filename().string();
    if (::renameat(folder_.fd(), scratchName_.c_str(), folder_.fd(), newName.c_str()) != 0)
        throw writeFailure(PathFileAccessError,
                           "Fehler beim Zugriff auf Pfad/Datei: " + folder_.pathOf(newName) + " (" + reason() + ")");
    committed_ = true;
    folder_.sync();
}

bool ScratchFile::commitAsNew()
{
    if (committed_ || path_.empty())
        return true;
    close();
    // Without RENAME_NOREPLACE an existing target would be replaced; with it, EEXIST means another
    // file took the name first, and false is returned.
    int rc = ::renameat2(folder_.fd(), scratchName_.c_str(), folder_.fd(), name_.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link cannot replace either.
        rc = ::linkat(folder_.fd(), scratchName_.c_str(), folder_.fd(), name_.c_str(), 0);
        if (rc == 0)
            ::unlinkat(folder_.fd(), scratchName_.c_str(), 0);
    }
    if (rc != 0) {
        if (errno == EEXIST)
            return false;
        throw writeFailure(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + target_ + " (" + reason() + ")");
    }
    committed_ = true;
    folder_.sync();
    return true;
}

bool ScratchFile::takePlaceOf(const std::string& name)
{
    close();
    const std::string oldName = fs::path(name).filename().string();
    // Reversed rename: the existing file now lives under the scratch name. A later commitTo puts
    // it back and discard removes it. errno is left for the caller when the rename fails,
    // including when there is no such file.
    if (::renameat(folder_.fd(), oldName.c_str(), folder_.fd(), scratchName_.c_str()) != 0)
        return false;
    folder_.sync();
    return true;
}

void ScratchFile::vacate()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // vacated_ is set only after the unlink succeeded, so close() reopens only a file that was
    // really removed and made anew.
    if (!path_.empty() && ::unlinkat(folder_.fd(), scratchName_.c_str(), 0) != 0)
        throw writeFailure(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + path_ + " (" + reason() + ")");
    vacated_ = true;
}

void ScratchFile::release() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // An empty path_ makes both commitTo and discard do nothing with the file.
    path_.clear();
}

void ScratchFile::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!committed_ && !path_.empty()) {
        ::unlinkat(folder_.fd(), scratchName_.c_str(), 0);
        for (const std::string_view companion : DatabaseCompanions)
            ::unlinkat(folder_.fd(), (scratchName_ + std::string(companion)).c_str(), 0);
    }
    path_.clear();
}

std::vector<std::string> removeStaleScratchFiles(const std::string& lockedTarget)
{
    std::vector<std::string> removed;
    const fs::path own(lockedTarget);
    std::optional<OutputFolder> folder;
    try {
        folder.emplace(OutputFolder::of(lockedTarget));
    } catch (const RuntimeError&) {
        return removed;
    }
    std::error_code ec;
    fs::directory_iterator it(folder->path(), ec);
    // The first error of the folder listing ends the sweep; files not yet reached stay.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string targetName = targetOfScratch(name);
        if (targetName.empty())
            continue;
        OutputLock other;
        std::string heldBy;
        try {
            // The caller's own target needs no lock, as the caller holds it. For any other target,
            // the lock is taken here and held in `other` until the end of the iteration, so the
            // unlink happens while no other run can start on that target.
            if (targetName != own.filename().string() && !other.tryLock(folder->pathOf(targetName), {}, heldBy))
                continue;
        } catch (const RuntimeError&) {
            continue;
        }
        if (::unlinkat(folder->fd(), name.c_str(), 0) == 0)
            removed.push_back(name);
    }
    return removed;
}

void removeStaleScratchFilesWhenFree(const std::string& target)
{
    OutputLock lock;
    std::string heldBy;
    try {
        // The lock is held across the whole sweep and released on return.
        if (!lock.tryLock(target, LockHolder::ofThisProcess({}), heldBy))
            return;
    } catch (const RuntimeError&) {
        return; // a folder we may not write to holds nothing of ours to remove
    }
    removeStaleScratchFiles(target);
}

} // namespace zelsap
