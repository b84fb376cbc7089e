#pragma once
// An output file written under a hidden scratch name beside its target
// (".wsasap.txt.zelsap-XXXXXX" for wsasap.txt) and put in the target's place
// only when it is whole: until then an earlier file of that name stays as
// it was, and a run that fails or dies leaves nothing half written there.
// Everything happens relative to the open folder (files/output_folder.h):
// the scratch file is created exclusively and the target replaced by name,
// never through a link. A database may be written into it (the import, a
// rekey): the journal SQLite keeps beside it goes with it.
#include "files/output_folder.h"

#include <string>
#include <vector>

namespace zelsap {

class ScratchFile {
public:
    // Creates the scratch file beside `target` (resolved as
    // resolvedOutputPath does), with the target's
    // permissions (and owner, where allowed) when it exists. Throws a
    // RuntimeError 75 that stops the run when it cannot be created.
    explicit ScratchFile(std::string target);
    // The same for the file `name` in an open folder.
    ScratchFile(OutputFolder folder, const std::string& name);
    ~ScratchFile() { discard(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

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
    // Closed and renamed to the target unless a file of that name exists:
    // false then, and the scratch file stays until discarded. Throws like
    // sync().
    bool commitAsNew();
    // Closed, and the file `name` of its folder moved to its scratch name in
    // its place (never through a link); false when there is none to move.
    bool takePlaceOf(const std::string& name);
    // Closed and removed, its name kept for an engine that makes the file
    // itself (SQLite makes a new database only where there is no file).
    // The name stays ours while the caller holds the target's lock: no
    // cleanup takes it, and nobody else picks the random name. The file
    // then made there is synced, committed or discarded like this one.
    void vacate();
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
    bool vacated_ = false;
};

// The path an output is really written to: absolute, with its folder
// resolved (the folder may be a link), the name itself as given. A link in
// place of the file is never followed.
std::string resolvedOutputPath(const std::string& path);

// Whether a file name has the form of a scratch file of some target, or of
// the journal SQLite keeps beside one.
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
