#include "export/sap_record.h"

#include "common/field_text.h"
#include "common/format.h"

namespace zelsap {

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
