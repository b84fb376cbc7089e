#pragma once
// The SAP file of a run and its protocol, put in place as one pair: the
// protocol, once complete, waits under its scratch name for the SAP file,
// and both go in place together, under their own names when the run has
// finished, or under names that cannot be mistaken for them when the user
// stopped it ("wsasap.abgebrochen.txt" and "wsasap.abgebrochen.pdf").
#include "files/scratch_file.h"
#include "values/runtime_error.h"

#include <memory>
#include <optional>
#include <string>

namespace zelsap {

// "wsasap.abgebrochen.txt" for "wsasap.txt": where a stopped run keeps what
// it wrote, beside the files of the last finished run.
std::string stoppedRunPath(const std::string& path);

class OutputPair {
public:
    // The protocol is complete and closed: it waits for the SAP file.
    void protocolReady(std::unique_ptr<ScratchFile> protocol);
    bool protocolWaiting() const { return protocol_ != nullptr; }
    // The waiting protocol is removed.
    void dropProtocol() noexcept { protocol_.reset(); }

    struct Placed {
        std::string sap;
        std::string protocol; // empty when no protocol waited or it failed
        // The SAP file is in place, its protocol could not follow it.
        std::optional<RuntimeError> protocolFailure;
    };
    // Puts `sap` (complete) and the waiting protocol in place, under their
    // targets or, for a stopped run, under stoppedRunPath of them. Throws a
    // RuntimeError when the SAP file cannot be put in place; the earlier
    // pair then stays as it was.
    Placed commit(ScratchFile& sap, bool stopped);
    // The waiting protocol alone (a trial run writes no SAP file); empty
    // when none waited.
    std::string commitProtocol();

private:
    std::unique_ptr<ScratchFile> protocol_;
};

} // namespace zelsap
