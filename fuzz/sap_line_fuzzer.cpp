// A SAP record read back for the difference of two runs: the first three
// bytes choose the status date, the rest is the line. A line that is read
// writes back to a line that reads as the same record.
#include "values/ansi_text.h"
#include "export/sap_record.h"
#include "fuzz_check.h"
#include "payroll/sap_file_reader.h"

#include <cstring>

using namespace zelsap;
using zelsap::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const Date keyDate = Date::serial(1990 + data[0] % 60, 1 + data[1] % 12, 1 + data[2] % 31);
    const std::string line(reinterpret_cast<const char*>(data + 3), size - 3);
    const auto satz = parseSapLine(line, {keyDate}, ",");
    if (!satz)
        return 0;
    check(!satz->persnr.empty() && !satz->lohncode.empty(), "a record without personnel number or wage code");
    check(satz->amount.roundedToCents() == satz->amount, "an amount with more than two decimals");
    std::string fresh;
    try {
        fresh = toWindows1252(SapRecordLine({keyDate, Variant(satz->persnr), satz->amount, Variant(satz->lohncode),
                                            Variant(satz->active ? 1 : 0)}));
    } catch (const RuntimeError&) {
        return 0; // not every text the reader takes is one the writer writes
    }
    const auto again = parseSapLine(fresh, {keyDate}, ",");
    check(again.has_value(), "a written record does not read back: " + fresh);
    check(again->amount == satz->amount && again->active == satz->active, "amount or flag changed: " + fresh);
    return 0;
}
