// A line of the ledger of runs: anything but an entry is refused with an
// exception (the reader skips it), and an entry writes back to a line that
// reads as the same entry.
#include "fuzz_check.h"
#include "payroll/ledger_entry.h"

#include <exception>

using namespace zelsap;
using zelsap::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    LedgerEntry entry;
    try {
        entry = readLedgerEntry(line);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string fresh = ledgerLine(entry);
    check(fresh.find('\n') == std::string::npos, "an entry over more than one line");
    check(ledgerLine(readLedgerEntry(fresh)) == fresh, "an entry does not read back: " + fresh);
    return 0;
}
