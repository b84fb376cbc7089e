#pragma once
// The SAP import file of one run. The lines go to a scratch file beside it
// (files/scratch_file.h), which replaces the file of an earlier run,
// together with its protocol, only when the run has finished; a run the
// user stopped keeps its lines beside it (files/output_pair.h), and a run
// that fails leaves the earlier file as it was. Every record line is encoded and given
// its CR LF before anything of it is written.
#include "files/byte_sink.h"
#include "files/output_pair.h"
#include "files/scratch_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelsap {

class SapFile {
public:
    // `writer` goes in front of the file's writes (a test seam).
    explicit SapFile(ByteSinkWrapper writer = {}) : writer_(std::move(writer)) {}
    SapFile(const SapFile&) = delete;
    SapFile& operator=(const SapFile&) = delete;

    // Starts the file for `path`: a scratch file in its folder. Throws a
    // RuntimeError 75 that stops the run when it cannot be made.
    void open(const std::string& path);
    bool isOpen() const { return scratch_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where the lines written so far are, until the file is put in place
    // or dropped; empty when it is not open.
    std::string scratchPath() const { return scratch_ ? scratch_->path() : std::string(); }

    // Writes one record line (UTF-8, without line end) in Windows-1252 with
    // CR LF. A line that cannot be encoded throws before anything is
    // written; a failed write throws a RuntimeError 57 that stops the run,
    // and so does every later write.
    void writeLine(std::string_view lineUtf8);

    // The lines so far are on the disk (throws like a failed write).
    void save();
    // Puts the file in place of the earlier one together with the protocol
    // waiting in `pairOf`, or, when the user stopped the run, beside them
    // under the names of a stopped run. Throws like a failed write when the
    // file cannot be put in place; the earlier files then stay.
    OutputPair::Placed commit(OutputPair& pairOf, bool paused);
    // Drops what was written; the earlier file stays as it was.
    void discard() noexcept;

    std::int64_t lines() const { return lines_; }

private:
    void check() const;

    ByteSinkWrapper writer_;
    std::string path_;
    std::unique_ptr<ScratchFile> scratch_;
    std::unique_ptr<ByteSink> sink_;
    std::string error_; // the failed write's error text; later writes fail with it
    std::int64_t lines_ = 0;
};

} // namespace zelsap
