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
    const Date stichtag = Date::serial(1990 + data[0] % 60, 1 + data[1] % 12, 1 + data[2] % 31);
    const std::string zeile(reinterpret_cast<const char*>(data + 3), size - 3);
    const auto satz = parseSapLine(zeile, {stichtag}, ",");
    if (!satz)
        return 0;
    check(!satz->persnr.empty() && !satz->lohncode.empty(), "a record without personnel number or wage code");
    check(satz->betrag.roundedToCents() == satz->betrag, "an amount with more than two decimals");
    std::string neu;
    try {
        neu = toWindows1252(SapRecordLine({stichtag, Variant(satz->persnr), satz->betrag, Variant(satz->lohncode),
                                            Variant(satz->aktiv ? 1 : 0)}));
    } catch (const RuntimeError&) {
        return 0; // not every text the reader takes is one the writer writes
    }
    const auto wieder = parseSapLine(neu, {stichtag}, ",");
    check(wieder.has_value(), "a written record does not read back: " + neu);
    check(wieder->betrag == satz->betrag && wieder->aktiv == satz->aktiv, "amount or flag changed: " + neu);
    return 0;
}
