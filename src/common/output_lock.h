#pragma once
// One run per output file at a time: an exclusive lock on a file beside the
// output and named after it (".wsasap.txt.lock" for wsasap.txt), which holds
// a text saying who holds it. The lock goes with the process, so a run that
// died holds nothing; the lock file is removed when the lock is released.
#include <string>

namespace zelsap {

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
    // then gets the text that process wrote (empty when none yet). Throws
    // RuntimeError 75 when the lock file cannot be made.
    bool tryLock(const std::string& target, const std::string& holder, std::string& heldBy);
    bool locked() const { return fd_ >= 0; }
    void release() noexcept;

private:
    int fd_ = -1;
    std::string path_;
};

// ".NAME.lock" beside the target.
std::string lockPathFor(const std::string& target);

} // namespace zelsap
