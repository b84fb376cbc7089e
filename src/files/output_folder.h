#pragma once
// A folder a run writes into, held open while the run uses it. The output
// folder is often a share that others can write to: every name in it is
// looked up relative to the open folder and never through a symbolic link,
// so a link put where a run writes cannot send the write elsewhere. The
// folder itself may be a link (a user's choice); it is followed once, when
// the folder is opened.
#include <string>
#include <vector>

#include <sys/types.h>

namespace zelsap {

class OutputFolder {
public:
    // Opens the folder; throws RuntimeError 75 when it cannot.
    explicit OutputFolder(const std::string& path);
    // The folder a file is written into.
    static OutputFolder of(const std::string& file);
    ~OutputFolder();
    OutputFolder(OutputFolder&& other) noexcept;
    OutputFolder& operator=(OutputFolder&& other) noexcept;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const;

    // Opens `name` in the folder, never through a link; `flags` as for
    // open(2). Returns -1 with errno set when it cannot.
    int tryOpen(const std::string& name, int flags, mode_t mode = 0) const;
    // The same, throwing what openFailed throws.
    int open(const std::string& name, int flags, mode_t mode = 0) const;
    // Throws RuntimeError 75 for `error` of an open of `name`, with a German
    // message naming the path; a link is named as one, as `what` ("Die Datei").
    [[noreturn]] void openFailed(const std::string& name, int error, const char* what = "Die Datei") const;
    // A new file under a free name "PREFIXxxxxxxSUFFIX" (six random
    // characters), created exclusively with `mode`; `name` gets its name.
    int createUnique(const std::string& prefix, const std::string& suffix, mode_t mode, std::string& name) const;
    // The subfolder `name`, made when `create` and missing; a link is refused.
    OutputFolder subfolder(const std::string& name, bool create) const;
    // Everything renamed or created in the folder survives a crash. Never throws.
    void sync() const noexcept;

private:
    OutputFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

// The message for a link found where a run would write: "… ist ein
// symbolischer Link; …".
std::string linkRefusal(const std::string& what, const std::string& path);

// A seam of the tests: the random parts createUnique takes next, in
// order, before it draws its own again.
void fixRandomParts(std::vector<std::string> parts);

// Whether `path` itself (not what it names) is a symbolic link.
bool isSymbolicLink(const std::string& path);

} // namespace zelsap
