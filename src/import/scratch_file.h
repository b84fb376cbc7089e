#pragma once
// The new database is written to a scratch file beside the target and put
// into place only when complete: by a rename that never replaces an existing
// file unless asked to. Until then the destructor removes the scratch file
// and SQLite's journal beside it, so an interrupted import leaves nothing;
// what an import that was killed left is removed by the next import into
// the same folder.
#include <string>

namespace zelsap {

class ScratchFile {
public:
    explicit ScratchFile(const std::string& target);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    // Flushes the file to disk and renames it to the target; with `replace`
    // an existing target is replaced, otherwise ImportError.
    void placeAt(const std::string& target, bool replace);

private:
    std::string path_;
    bool placed_ = false;
};

} // namespace zelsap
