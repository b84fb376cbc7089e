#pragma once
// The SAP import file of one run. The lines go to a scratch file beside it
// (common/output_scratch_file.h), which replaces the file of an earlier run,
// together with its protocol, only when the run has finished; a run the
// user stopped keeps its lines beside it (common/output_pair.h), and a run
// that fails leaves the earlier file as it was. Every record line is encoded and given
// its CR LF before anything of it is written.
#include "common/byte_sink.h"
#include "common/output_pair.h"
#include "common/output_scratch_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelsap {

class SapFile {
public:
    // `schreiber` goes in front of the file's writes (a test seam).
    explicit SapFile(ByteSinkWrapper schreiber = {}) : schreiber_(std::move(schreiber)) {}
    SapFile(const SapFile&) = delete;
    SapFile& operator=(const SapFile&) = delete;

    // Starts the file for `pfad`: a scratch file in its folder. Throws a
    // RuntimeError 75 that stops the run when it cannot be made.
    void oeffnen(const std::string& pfad);
    bool istOffen() const { return scratch_ != nullptr; }
    const std::string& pfad() const { return pfad_; }
    // Where the lines written so far are, until the file is put in place
    // or dropped; empty when it is not open.
    std::string scratchPfad() const { return scratch_ ? scratch_->path() : std::string(); }

    // Writes one record line (UTF-8, without line end) in Windows-1252 with
    // CR LF. A line that cannot be encoded throws before anything is
    // written; a failed write throws a RuntimeError 57 that stops the run,
    // and so does every later write.
    void zeileSchreiben(std::string_view zeileUtf8);

    // The lines so far are on the disk (throws like a failed write).
    void sichern();
    // Puts the file in place of the earlier one together with the protocol
    // waiting in `paar`, or, when the user stopped the run, beside them
    // under the names of a stopped run. Throws like a failed write when the
    // file cannot be put in place; the earlier files then stay.
    OutputPair::Placed uebernehmen(OutputPair& paar, bool angehalten);
    // Drops what was written; the earlier file stays as it was.
    void verwerfen() noexcept;

    std::int64_t zeilen() const { return zeilen_; }

private:
    void pruefen() const;

    ByteSinkWrapper schreiber_;
    std::string pfad_;
    std::unique_ptr<OutputScratchFile> scratch_;
    std::unique_ptr<ByteSink> sink_;
    std::string fehler_; // the failed write's error text; later writes fail with it
    std::int64_t zeilen_ = 0;
};

} // namespace zelsap
