#pragma once
// An output file written under a hidden scratch name beside its target
// (".wsasap.txt.zelsap-XXXXXX" for wsasap.txt) and put in the target's place
// only when it is whole: until then an earlier file of that name stays as
// it was, and a run that fails or dies leaves nothing half written there.
#include <string>
#include <vector>

namespace zelsap {

class OutputScratchFile {
public:
    // Creates the scratch file beside `target` (resolved as
    // resolvedOutputPath does), with the target's
    // permissions (and owner, where allowed) when it exists. Throws a
    // RuntimeError 75 that stops the run when it cannot be created.
    explicit OutputScratchFile(std::string target);
    ~OutputScratchFile() { discard(); }
    OutputScratchFile(const OutputScratchFile&) = delete;
    OutputScratchFile& operator=(const OutputScratchFile&) = delete;

    int fd() const { return fd_; }
    const std::string& target() const { return target_; }
    const std::string& path() const { return path_; }

    // Everything written so far is on the disk. Throws a RuntimeError 57
    // that stops the run when it is not.
    void sync();
    // Synced and closed, still under its scratch name, ready to be put in
    // place. Throws like sync().
    void close();
    // Closed and renamed over the target; the folder is synced so that the
    // new name survives a crash. Throws like sync().
    void commit() { commitTo(target_); }
    // The same under another name in the target's folder.
    void commitTo(const std::string& name);
    // Closed and handed over: the file stays where it is, under its scratch
    // name, for the caller to use and remove.
    void release() noexcept;
    // Closed and removed, unless committed or released. Never throws.
    void discard() noexcept;

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

// Syncs the folder of `path`, so that a new name in it survives a crash.
void syncFolderOf(const std::string& path);

// The path an output is really written to: a symbolic link is followed to
// the file it names, so that the file is replaced and not the link.
std::string resolvedOutputPath(const std::string& path);

// Removes the scratch files in the target's folder that runs left behind
// when they failed or died: those of `lockedTarget`, whose lock
// (common/output_lock.h) the caller holds, and those of other targets whose
// lock nobody holds. Errors are ignored: a file that stays does no harm.
// Returns the names of the files removed, for the run to tell the user:
// a run that died while it put its files in place may have left complete
// files among them.
std::vector<std::string> removeStaleScratchFiles(const std::string& lockedTarget);

} // namespace zelsap
