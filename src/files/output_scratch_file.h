#pragma once
// An output file written under a hidden scratch name beside its target
// (".wsasap.txt.zelsap-XXXXXX" for wsasap.txt) and put in the target's place
// only when it is whole: until then an earlier file of that name stays as
// it was, and a run that fails or dies leaves nothing half written there.
// Everything happens relative to the open folder (files/output_folder.h):
// the scratch file is created exclusively and the target replaced by name,
// never through a link.
#include "files/output_folder.h"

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
    // The same for the file `name` in an open folder.
    OutputScratchFile(OutputFolder folder, const std::string& name);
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
    // Closed, and the file `name` of its folder moved to its scratch name in
    // its place (never through a link); false when there is none to move.
    bool takePlaceOf(const std::string& name);
    // Closed and handed over: the file stays where it is, under its scratch
    // name, for the caller to use and remove.
    void release() noexcept;
    // Closed and removed, unless committed or released. Never throws.
    void discard() noexcept;

private:
    OutputFolder folder_;
    std::string name_;        // of the target in the folder
    std::string scratchName_; // of the scratch file in the folder
    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

// The path an output is really written to: absolute, with its folder
// resolved (the folder may be a link), the name itself as given. A link in
// place of the file is never followed.
std::string resolvedOutputPath(const std::string& path);

// Whether a file name has the form of a scratch file of some target.
bool isScratchFileName(const std::string& name);

// Removes the scratch files in the target's folder that runs left behind
// when they failed or died: those of `lockedTarget`, whose lock
// (files/output_lock.h) the caller holds, and those of other targets whose
// lock nobody holds. Errors are ignored: a file that stays does no harm.
// Returns the names of the files removed, for the run to tell the user:
// a run that died while it put its files in place may have left complete
// files among them.
std::vector<std::string> removeStaleScratchFiles(const std::string& lockedTarget);

// The same for a caller that does not hold the lock of `target`: only when
// no live process holds it (a rewrite of the file may be under way).
void removeStaleScratchFilesWhenFree(const std::string& target);

} // namespace zelsap
