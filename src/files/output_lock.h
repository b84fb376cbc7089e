#pragma once
// One run per output file at a time: an exclusive lock on a file beside the
// output and named after it (".wsasap.txt.lock" for wsasap.txt), which holds
// a text saying who holds it. The lock goes with the process, so a run that
// died holds nothing; the lock file is removed when the lock is released.
// The lock file is opened in the output's folder without following a link,
// and only a lock file this run made itself is ever written to.
#include "files/output_folder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelsap {

// Who holds a lock, as the lock file keeps it: one field per line.
struct LockHolder {
    std::string workstation;
    std::string host;
    std::int64_t process = 0;

    // This process on this machine, for the named workstation.
    static LockHolder ofThisProcess(std::string workstation);

    // "Arbeitsplatz 2 (Rechner kasse, Prozess 4711)"; empty when nothing is known.
    std::string text() const;
    std::string fileText() const;
    // The fields of a lock file's text; whatever is not a field of ours
    // (another file's bytes, control characters) is left out.
    static LockHolder fromFileText(const std::string& text);
};

class OutputLock {
public:
    OutputLock() = default;
    ~OutputLock() { release(); }
    OutputLock(OutputLock&& other) noexcept;
    OutputLock& operator=(OutputLock&& other) noexcept;
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // Takes the lock for `target` without waiting and writes `holder` into
    // the lock file. Returns false when another process holds it; `heldBy`
    // then gets who holds it (LockHolder::text, empty when not known).
    // Throws RuntimeError 75 when the lock file cannot be made, or is a
    // link or no regular file.
    bool tryLock(const std::string& target, const LockHolder& holder, std::string& heldBy);
    bool locked() const { return fd_ >= 0; }
    void release() noexcept;

private:
    int fd_ = -1;
    std::optional<OutputFolder> folder_;
    std::string name_;
};

// A seam of the tests: run by tryLock between opening the lock file and
// locking it, where another run may take its lock meanwhile.
std::function<void()>& lockFileOpenedSeam();

// ".NAME.lock" beside the target.
std::string lockPathFor(const std::string& target);
// Whether a file name has the form of a lock file of some target.
bool isLockFileName(const std::string& name);

} // namespace zelsap
