#pragma once
// A scratch file that holds what others must not read (the protocol on its
// way to the printer: names, personnel numbers, deductions): mode 0600 in a
// folder private to the user, XDG_RUNTIME_DIR when it is one, else a 0700
// folder of our own under the temporary folder. A run that dies leaves its
// file behind; the next one with the same prefix removes it.
#include "files/output_folder.h"

#include <string>

namespace zelsap {

class PrivateScratchFile {
public:
    // Creates "PREFIX<pid>-xxxxxxSUFFIX", after removing the files of this
    // prefix whose process is gone. Throws RuntimeError 75 when there is
    // no private folder or the file cannot be made.
    PrivateScratchFile(const std::string& prefix, const std::string& suffix);
    ~PrivateScratchFile(); // closed and removed
    PrivateScratchFile(const PrivateScratchFile&) = delete;
    PrivateScratchFile& operator=(const PrivateScratchFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    OutputFolder folder_;
    std::string name_;
    std::string path_;
    int fd_ = -1;
};

// The folder private to the user that PrivateScratchFile uses; made when
// missing. Throws RuntimeError 75 when it is a link or not the user's alone.
OutputFolder privateScratchFolder();

} // namespace zelsap
