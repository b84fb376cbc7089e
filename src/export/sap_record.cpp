#include "export/sap_record.h"

#include "values/ansi_text.h"
#include "values/field_text.h"
#include "values/format.h"
#include "values/runtime_error.h"

namespace zelsap {

bool zerstoertSatz(const std::string& feldUtf8)
{
    std::string bytes;
    try {
        bytes = toWindows1252(feldUtf8);
    } catch (const RuntimeError&) {
        return true;
    }
    for (const unsigned char c : bytes) {
        // The five bytes Windows-1252 leaves free hold the C1 control characters.
        const bool c1 = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        if (c < 0x20 || c == 0x7F || c1)
            return true;
    }
    return false;
}

std::string SapRecordZeile(const SapRecord& record, const RegionalSettings& settings)
{
    const Date datum = record.statusDatum;
    std::string zeile = Format(datum, "DD", settings);
    zeile += std::to_string(datum.month() - 1);
    zeile += Format(datum, "YY", settings);
    zeile += record.persnr.asText();
    zeile += Format(record.betrag, "0000000000.00", settings);
    zeile += codeText(record.lohncode, settings);
    zeile += isTrueFlag(record.aktpas) ? "1" : "0";
    return zeile;
}

} // namespace zelsap
