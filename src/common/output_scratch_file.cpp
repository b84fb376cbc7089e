/*
 * Writes an output under a hidden name beside its target and renames it into place once it is
 * complete. The constructor resolves the target, creates the scratch file with mkostemp and copies
 * the target's owner and mode. commitTo closes the file first, and closing syncs it. release and
 * discard close without throwing. removeStaleScratchFiles finds leftovers by their name pattern
 * and uses OutputLock to spare those another run is still writing.
 */
#include "common/output_scratch_file.h"

#include "common/output_lock.h"
#include "common/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zelsap {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t PathFileAccessError = 75;
constexpr std::int32_t DeviceIoError = 57;
constexpr const char* Marker = ".zelsap-";
constexpr std::size_t RandomPart = 6; // the XXXXXX of mkstemp

std::string reason() { return std::strerror(errno); }

// The target a scratch file name belongs to; empty when it is none.
std::string targetOfScratch(const std::string& name)
{
    // A scratch name is a dot, the target name, the marker and exactly six characters. For
    // example, ".wsasap.txt.zelsap-a1B2c3" gives "wsasap.txt". A marker before position 2 means
    // the name has no target part.
    const auto marker = name.rfind(Marker);
    if (name.empty() || name[0] != '.' || marker == std::string::npos || marker < 2
        || name.size() != marker + std::strlen(Marker) + RandomPart)
        return {};
    return name.substr(1, marker - 1);
}

void takeOverAttributes(int fd, const std::string& target)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // Only root may give a file away; for anyone else it stays theirs.
        // Permissions are a courtesy: a file that keeps mkstemp's stays usable.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 || ::fchmod(fd, old.st_mode & 07777) != 0) {
        }
        return;
    }
    // umask can only be read by setting it, so it is set to 0 and put straight back. A new file
    // then gets 0666 minus the mask, as a plain create would, instead of mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
    }
}

} // namespace

void syncFolderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    // An empty parent means the current folder. A folder that cannot be opened is left unsynced
    // without an error.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::string resolvedOutputPath(const std::string& path)
{
    std::error_code ec;
    // weakly_canonical follows symbolic links in the part of the path that exists and keeps the
    // rest as written. On an error the path is used unchanged.
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : resolved.string();
}

OutputScratchFile::OutputScratchFile(std::string target) : target_(resolvedOutputPath(target))
{
    const fs::path t(target_);
    std::string name = (t.parent_path() / ("." + t.filename().string() + Marker + "XXXXXX")).string();
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    // mkostemp replaces the XXXXXX in the buffer, so afterwards the buffer holds the real name.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw RuntimeError(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + target_ + " (" + reason() + ")")
            .markStopsRun();
    path_ = pattern.data();
    takeOverAttributes(fd_, target_);
}

void OutputScratchFile::sync()
{
    // EINVAL means the file cannot be synced at all, and that is treated as success.
    if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL)
        throw writeFailure(DeviceIoError, "Fehler beim Geräte-E/A beim Schreiben von " + target_ + " (" + reason() + ")");
}

void OutputScratchFile::close()
{
    if (fd_ < 0)
        return;
    sync();
    // fd_ is cleared before the close, so a failed close is not repeated later by discard or the
    // destructor.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw writeFailure(DeviceIoError, "Fehler beim Geräte-E/A beim Schließen von " + target_ + " (" + reason() + ")");
}

void OutputScratchFile::commitTo(const std::string& name)
{
    // A second commit, or a commit after release, does nothing.
    if (committed_ || path_.empty())
        return;
    close();
    if (::rename(path_.c_str(), name.c_str()) != 0)
        throw writeFailure(PathFileAccessError, "Fehler beim Zugriff auf Pfad/Datei: " + name + " (" + reason() + ")");
    committed_ = true;
    syncFolderOf(name);
}

void OutputScratchFile::release() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void OutputScratchFile::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // committed_ keeps a file that has already been renamed over its target from being unlinked.
    if (!committed_ && !path_.empty())
        ::unlink(path_.c_str());
    path_.clear();
}

std::vector<std::string> removeStaleScratchFiles(const std::string& lockedTarget)
{
    std::vector<std::string> removed;
    const fs::path own(lockedTarget);
    std::error_code ec;
    fs::directory_iterator it(own.parent_path().empty() ? fs::path(".") : own.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string targetName = targetOfScratch(it->path().filename().string());
        if (targetName.empty())
            continue;
        // Scratch files of the target the caller has locked are removed outright. For another
        // target, taking its lock without waiting shows that no run is writing it. That lock is
        // held while the file is removed and released by OutputLock's destructor at the end of the
        // iteration. A lock file that cannot be made leaves the scratch file in place.
        OutputLock other;
        std::string heldBy;
        try {
            if (targetName != own.filename().string()
                && !other.tryLock((it->path().parent_path() / targetName).string(), {}, heldBy))
                continue;
        } catch (const RuntimeError&) {
            continue;
        }
        std::error_code failed;
        if (fs::remove(it->path(), failed))
            removed.push_back(it->path().filename().string());
    }
    return removed;
}

} // namespace zelsap
